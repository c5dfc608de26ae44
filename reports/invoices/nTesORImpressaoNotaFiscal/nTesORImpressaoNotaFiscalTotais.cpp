// What one copy of an invoice shows beside its items: the due date, the
// client's previous balance with its interest and fine, the client company's
// open taxes, the totals, the header, the deduction lines of the body and
// the footer. Amounts add up unrounded; every printed one takes the money
// mask.
#include "nTesORImpressaoNotaFiscal.h"

#include <algorithm>
#include <vector>

#include "app/Queries.h"
#include "app/ValorPorExtenso.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/DescricaoTipoInscricao.h"

namespace nrw {

namespace {

enum { kIRRF, kCSLL, kPIS, kCOFINS, kISS, kINSS, kPISCOFINSCSLL };
constexpr int kRetidos = 7;

struct Retido {
  const char *parametro, *texto;
};
const Retido kRetido[kRetidos] = {
    {"pDescrIRRFRetido", "(-) IRRF RETIDO"},
    {"pDescrCSLLRetido", "(-) CSLL RETIDO"},
    {"pDescrPISRetido", "(-) PIS RETIDO"},
    {"pDescrCOFINSRetido", "(-) COFINS RETIDO"},
    {"pDescrISSRetido", "(-) ISS RETIDO"},
    {"pDescrINSSRetido", "(-) INSS RETIDO"},
    {"pDescrPISCOFINSCSLLRetido", "(-) PIS/COFINS/CSLL"},
};

// The payments of the taxes of one company and establishment: those of the
// taxes listed for an invoice are among them.
const char *const kSqlPagamentos =
    "select B.CHAVECONTROLEIMPOSTO, B.DATAPGTOIMPOSTO, B.VALORPGTOIMPOSTO from IMPOSTOBAIXA B "
    "join IMPOSTOCONTROLE C on C.CHAVECONTROLEIMPOSTO = B.CHAVECONTROLEIMPOSTO "
    "where C.CODIGOEMPRESA = :pCodigoEmpresa and C.CODIGOESTAB = :pCodigoEstab order by 1 ";

const char *const kAsteriscos = "* * * * * * * * * * *";

const char *const kPartesVcto[] = {"pDataVctoNotaDia", "pDataVctoNotaMes", "pDataVctoNotaMesExt", "pDataVctoNotaAno4",
                                   "pDataVctoNotaAno2"};
const char *const kPartesEmissao[] = {"pDataEmissaoNotaDia", "pDataEmissaoNotaMes", "pDataEmissaoNotaMesExt",
                                      "pDataEmissaoNotaAno4", "pDataEmissaoNotaAno2"};

// The observation's lines: a CR LF pair, a lone LF and a lone CR each end
// one. Blank lines are left out, as are the blanks that end a line: the
// footer's room is kept for text.
std::vector<std::string> LinhasObservacao(const std::string &texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio <= texto.size()) {
    const size_t fim = std::min(texto.find_first_of("\r\n", inicio), texto.size());
    const std::string linha = TrimRight(texto.substr(inicio, fim - inicio));
    if (!Trim(linha).empty())
      linhas.push_back(linha);
    inicio = fim + (texto.compare(fim, 2, "\r\n") == 0 ? 2 : 1);
  }
  return linhas;
}

// Lines joined by a blank, as one text that wraps.
std::string Juntar(std::vector<std::string>::const_iterator de, std::vector<std::string>::const_iterator ate) {
  std::string texto;
  for (; de != ate; ++de)
    texto += (texto.empty() ? "" : " ") + *de;
  return texto;
}

} // namespace

std::string TnTesORImpressaoNotaFiscal::Valor(double valor) const { return FormatFloat(FMascara, valor); }

void TnTesORImpressaoNotaFiscal::LerParametrosVia() {
  FCalcularJuros = StrToIntDef(RepParam("pCalcularJuros"), 0);
  FTipoCalculo = StrToIntDef(RepParam("pTipo"), 1);
  for (int i = 0; i < kRetidos; ++i) {
    const std::string texto = Trim(RepParam(kRetido[i].parametro));
    FDescrRetido[i] = texto.empty() ? kRetido[i].texto : texto;
  }
}

void TnTesORImpressaoNotaFiscal::DefinirInscricoesMunicipais() {
  SetValues("pInscrMunicPessoa", curNotaFiscal->FieldByName("INSCRMUNIC")->AsString());
  SetValues("pInscrMunicEstab", curDadosEscrit->FieldByName("INSCRMUNIC")->AsString());
}

TDateTime TnTesORImpressaoNotaFiscal::DataVencimentoNota() const {
  return NotaInt(ixVistaPrazo) == 1 ? NotaData(ixDataEmissaoNS) : NotaData(ixDataVctoCR);
}

// The parts of a date, or blank. The names are written out, not joined to a
// prefix: a name the parameter set saw at the same address is found without
// hashing it.
void TnTesORImpressaoNotaFiscal::DefinirPartesData(const char *const (&nomes)[5], TDateTime data, bool vazio) {
  static const std::string formatos[] = {"dd", "mm", "mmmm", "yyyy", "yy"};
  for (int i = 0; i < 5; ++i)
    SetValues(nomes[i], vazio ? "" : FormatDateTime(formatos[i], data));
}

void TnTesORImpressaoNotaFiscal::LimparDatasNota() {
  DefinirPartesData(kPartesEmissao, 0, true);
  DefinirPartesData(kPartesVcto, 0, true);
}

// A term invoice without a receivable has no due date: its parts stay
// blank instead of showing an earlier invoice's.
void TnTesORImpressaoNotaFiscal::DefinirDataVencimento() {
  const int vistaPrazo = NotaInt(ixVistaPrazo);
  const bool semData = vistaPrazo != 1 && NotaNula(ixDataVctoCR);
  const TDateTime vcto = FVia.dataVcto;
  DefinirPartesData(kPartesVcto, vcto, semData);
  std::string texto; // blank without a due date
  if (!semData && vcto == NotaData(ixDataEmissaoNS) && vistaPrazo == 2)
    texto = "Apresentação"; // payable on presentation
  else if (!semData && RepParam("pExibirCancelada") == "0")
    texto = FormatDateTime("dd/mm/yyyy", vcto);
  SetValues("pDataVctoNota", texto);
}

void TnTesORImpressaoNotaFiscal::CalcularSaldoAnterior() {
  FVia.saldoEmUso = FDemonsSaldoAnterior == 1 && curSaldoAnterior;
  FVia.saldoAnterior = 0;
  if (!FVia.saldoEmUso)
    return;
  ExecutarProvedorSaldoAnterior(FVia.dataVcto, NotaInt(ixCodigoCliente));
  if (!curSaldoAnterior->IsEmpty())
    FVia.saldoAnterior = curSaldoAnterior->Fields(ixValorReceber)->AsFloat();
  if (FVia.saldoAnterior != 0 && (FCalcularJuros == 1 || FCalcularJuros == 2))
    CalcularJuroMultaSaldoAnterior();
}

// One calculator per open earlier invoice, freed after its two answers (on
// an error, with the run's other objects).
void TnTesORImpressaoNotaFiscal::CalcularJuroMultaSaldoAnterior() {
  TnClientDataSet &notas = *cdsSaldoAnteriorPorNota;
  const TField *conta = notas.FieldByName("CodigoCaixaConta");
  const TField *valor = notas.FieldByName("Valor");
  const TField *data = notas.FieldByName("DataEmissao");
  const int contaJuroMulta = NotaInt(ixCaixaContaJuroMulta);
  const auto tipo = static_cast<TnTipoCalculoInadimplencia>(FTipoCalculo - 1);
  for (notas.First(); !notas.Eof(); notas.Next()) {
    const int codigoConta = conta->IsNull() ? contaJuroMulta : conta->AsInteger();
    FCalculoInadimp = std::make_unique<TnCalculoInadimplencia>(true, FVia.dataVcto, FMoeda, tipo);
    const double juro = FCalculoInadimp->CalcularJuro(data->AsDateTime(), valor->AsFloat(), codigoConta);
    const double multa = FCalculoInadimp->CalcularMulta(valor->AsFloat(), codigoConta);
    FCalculoInadimp.reset();
    ASomaJuroMulta += juro + multa;
  }
}

bool TnTesORImpressaoNotaFiscal::ImpostoAListar() const { return curImpostos->Fields(ixImprimiu)->AsInteger() != 1; }

// The taxes of the invoice's company and establishment that no earlier
// invoice listed, less what was paid of them. The payments are read afresh
// for every copy, unless there is nothing left to list.
void TnTesORImpressaoNotaFiscal::CalcularImpostosClientes() {
  FVia.impostosClientes = 0;
  if (!curImpostos)
    return;
  const int empresa = NotaInt(ixCodigoEmpresa), estab = NotaInt(ixCodigoEstab);
  curImpostos->SetFiltered(false);
  curImpostos->SetFilter("CodigoEmpresa = " + IntToStr(empresa) + " and CodigoEstab = " + IntToStr(estab) + " ");
  curImpostos->SetFiltered(true);
  bool algum = false;
  for (curImpostos->First(); !curImpostos->Eof() && !algum; curImpostos->Next())
    algum = ImpostoAListar();
  if (!algum)
    return;
  curImpostoBaixa = ExecutarSQL(kSqlPagamentos, VarArrayOf({empresa, estab}));
  curImpostoBaixa->SetIndexFieldNames("CHAVECONTROLEIMPOSTO");
  const TField *chave = curImpostos->Fields(ixChaveControleImposto);
  const TField *valor = curImpostos->Fields(ixValorImposto);
  for (curImpostos->First(); !curImpostos->Eof(); curImpostos->Next())
    if (ImpostoAListar())
      FVia.impostosClientes += valor->AsFloat() - PagamentosImposto(chave->AsInteger());
}

// Every payment of the key counts, not just the first one found.
double TnTesORImpressaoNotaFiscal::PagamentosImposto(int chave) {
  TnClientDataSet &baixas = *curImpostoBaixa;
  if (!baixas.FindKey({chave}))
    return 0;
  const TField *campoChave = baixas.Fields(0);
  const TField *valor = baixas.Fields(2);
  double soma = 0;
  for (; !baixas.Eof() && campoChave->AsInteger() == chave; baixas.Next())
    soma += valor->AsFloat();
  return soma;
}

void TnTesORImpressaoNotaFiscal::CalcularTotais() {
  FVia.totalNota = NotaValor(ixValorLiquido) + (FVia.saldoEmUso ? FVia.saldoAnterior : 0) + FVia.impostosClientes;
  FVia.totalComJuros = FVia.totalNota + ASomaJuroMulta;
  FVia.contaCaixa = NotaNula(ixCodigoCaixaConta) ? NotaTexto(ixCaixaContaJuroMulta) : NotaTexto(ixCodigoCaixaConta);
  FVia.recebimentoParcial = 0;
}

// With pImprimirImpItens 1, PIS, COFINS and CSLL go in one line when all
// three were withheld.
void TnTesORImpressaoNotaFiscal::LerImpostosRetidos() {
  double *v = FVia.retido;
  v[kIRRF] = NotaValor(ixValorIRRF);
  v[kCSLL] = NotaValor(ixValorCSLL);
  v[kPIS] = NotaValor(ixValorPIS);
  v[kCOFINS] = NotaValor(ixValorCOFINS);
  v[kISS] = NotaValor(ixValorISSRetido);
  v[kINSS] = NotaValor(ixValorINSS);
  v[kPISCOFINSCSLL] = 0;
  if (FImprimirImpItens != 1)
    return;
  if (v[kCSLL] > 0 && v[kPIS] > 0 && v[kCOFINS] > 0) {
    v[kPISCOFINSCSLL] = v[kCSLL] + v[kPIS] + v[kCOFINS];
    v[kCSLL] = v[kPIS] = v[kCOFINS] = 0;
  } else {
    for (int i : {kCSLL, kPIS, kCOFINS})
      if (v[i] <= 0)
        v[i] = 0;
  }
}

std::string TnTesORImpressaoNotaFiscal::EnderecoCompletoCliente() const {
  std::string endereco;
  if (!Trim(NotaTexto(ixLogradCliente)).empty())
    endereco += NotaTexto(ixLogradCliente) + " ";
  if (!Trim(NotaTexto(ixEnderecoCliente)).empty())
    endereco += NotaTexto(ixEnderecoCliente);
  endereco += Trim(NotaTexto(ixNumEnderCliente)).empty() ? " S/N " : " " + NotaTexto(ixNumEnderCliente);
  if (!Trim(NotaTexto(ixComplEnderCliente)).empty())
    endereco += " - " + NotaTexto(ixComplEnderCliente);
  return endereco;
}

std::string TnTesORImpressaoNotaFiscal::TelefoneCliente() const {
  const std::string ddd = NotaTexto(ixDDDFoneCliente);
  return (Trim(ddd).empty() ? "" : "(" + ddd + ")") + NotaTexto(ixNumeroFoneCliente);
}

std::string TnTesORImpressaoNotaFiscal::SituacaoCliente(int situacao) {
  switch (situacao) {
  case 1:
    return "SUS";
  case 2:
    return "Órgãos do poder executivo";
  case 3:
    return "Bancos";
  case 4:
    return "Comércio/Indústria";
  case 5:
    return "Poder Legislativo/Judiciário";
  default:
    return "Outro";
  }
}

// A blank rate charges nothing instead of stopping the run.
double TnTesORImpressaoNotaFiscal::TaxaJuroMensal() const {
  const std::string taxa = Trim(NotaTexto(ixTaxaJuroConta));
  return taxa.empty() ? 0 : StrToFloat(taxa);
}

void TnTesORImpressaoNotaFiscal::DefinirAliquotas() {
  SetValues("pAliqIRRF", Valor(NotaValor(ixAliqIRRF)));
  SetValues("pAliqCSLL", Valor(NotaValor(ixAliqCSLL)));
  SetValues("pAliqPIS", Valor(NotaValor(ixAliqPIS)));
  SetValues("pAliqCOFINS", Valor(NotaValor(ixAliqCOFINS)));
  SetValues("pAliqINSS", Valor(NotaValor(ixAliqINSS)));
  SetValues("pAliqPISCOFINSCSLL", Valor(NotaValor(ixAliqPIS) + NotaValor(ixAliqCOFINS) + NotaValor(ixAliqCSLL)));
}

// The header up to its net amount, which needs the hidden reimbursements.
void TnTesORImpressaoNotaFiscal::DefinirCabecalhoAntesDoLiquido() {
  SetValues("pNumeroVia", IntToStr(FNumeroVia));
  const TnClientDataSet &escrit = *curDadosEscrit;
  auto estab = [&escrit](int ix) { return escrit.Fields(ix)->AsString(); };
  SetValues("pEnderecoEscrit", estab(ixEscritEnderecoEstab));
  SetValues("pNomeEscrit", estab(ixEscritNomeEstab));
  SetValues("pLogradEscrit", estab(ixEscritDescrTipoLograd));
  SetValues("pNumeroEnder", estab(ixEscritNumEnderEstab));
  SetValues("pComplEnderEscrit", estab(ixEscritComplEnderEstab));
  SetValues("pBairroEnderEscrit", estab(ixEscritBairroEnderEstab));
  SetValues("pCepEscrit", estab(ixEscritCepEnderEstab));
  SetValues("pNomeMunicEscrit", estab(ixEscritNomeMunic));
  SetValues("pSiglaEstadoEscrit", estab(ixEscritSiglaEstado));
  const std::pair<const char *, int> valores[] = {{"pBaseIRRF", ixBaseIRRF},
                                                  {"pValorIRRF", ixValorIRRF},
                                                  {"pBasePIS", ixBasePIS},
                                                  {"pValorPIS", ixValorPIS},
                                                  {"pBaseCOFINS", ixBaseCOFINS},
                                                  {"pValorCofins", ixValorCOFINS},
                                                  {"pBaseCSLL", ixBaseCSLL},
                                                  {"pValorCSLL", ixValorCSLL},
                                                  {"pBaseISS", ixBaseISS},
                                                  {"pValorISS", ixValorISS},
                                                  {"pAliqISS", ixAliqISS},
                                                  {"pBaseINSS", ixBaseINSS},
                                                  {"pValorINSS", ixValorINSS},
                                                  {"pAliqISSRetido", ixAliqISSRetido},
                                                  {"pBaseISSRetido", ixBaseISSRetido},
                                                  {"pValorISSRetido", ixValorISSRetido}};
  for (const auto &[nome, ix] : valores)
    SetValues(nome, Valor(NotaValor(ix)));
}

// The words say the amount printed beside them.
void TnTesORImpressaoNotaFiscal::DefinirCabecalhoDepoisDoLiquido() {
  const double liquido = FVia.totalComJuros - FVlrOcultoRessarcimento;
  SetValues("pValorLiquidoCabecalho", Valor(liquido));
  SetValues("pValorLiqCabExtensoMaiusc", AnsiUpperCase(ValorPorExtenso(liquido, "Real", "Reais", 1)));
  SetValues("pValorLiqCabExtensoMinusc", AnsiLowerCase(ValorPorExtenso(liquido, "Real", "Reais", 2)));
  const double taxaMensal = TaxaJuroMensal();
  SetValues("pTaxaJuroMensal", Valor(taxaMensal));
  SetValues("pTaxaMulta", Valor(NotaValor(ixTaxaMultaConta)));
  DefinirAliquotas();
  SetValues("pNumeroCadMobContrib", NotaTexto(ixnumerocadmobcontrib));
  SetValues("pSituacaoCliente", SituacaoCliente(NotaInt(ixsituacaocliente)));
  SetValues("pLocalMunicPrestacao", NotaTexto(ixlocalmunicprestacao));
  const double baseJuro = NotaValor(ixValorLiquido) + (FVia.saldoEmUso ? FVia.saldoAnterior : 0);
  SetValues("pTaxaJuroDiario", Valor(baseJuro * (taxaMensal / 3000.0)));
  SetValues("pValorPISCOFINSCSLL", Valor(NotaValor(ixValorPIS) + NotaValor(ixValorCOFINS) + NotaValor(ixValorCSLL)));
  SetValues("pNumeroNota", FormatFloat("000000", NotaInt(ixNumeroNS)));
  SetValues("pNfseNumero", NotaTexto(ixNfseNumero));
  SetValues("pNfseCodigoVerif", NotaTexto(ixNfseCodigoVerif));
  SetValues("pVistaPrazo", NotaInt(ixVistaPrazo) == 1 ? "Vista" : "Prazo");
  const std::string documento = NotaTexto(ixNumeroDctoCR);
  SetValues("pNumeroDcto", Trim(documento).empty() ? NotaTexto(ixSerieNS) + NotaTexto(ixNumeroNS) : documento);
  const TDateTime emissao = NotaData(ixDataEmissaoNS);
  SetValues("pDataEmissaoNota", FormatDateTime("dd/mm/yyyy", emissao));
  SetValues("pPeriodoNota", NotaTexto(ixPeriodoNota));
  SetValues("pCodigoCaixaConta", FVia.contaCaixa);
  SetValues("pValorServico", Valor(NotaValor(ixValorServico)));
  SetValues("pValorBonif", Valor(NotaValor(ixValorBonif)));
  SetValues("pObservNota", NotaTexto(ixObservNota));
  DefinirLinhasObservacao();
  DefinirPartesData(kPartesEmissao, emissao, false);
  const std::pair<const char *, int> cliente[] = {{"pCodigoCliente", ixCodigoCliente},
                                                  {"pNomeFantasiaCliente", ixNOMEFANTASIACLIENTE},
                                                  {"pRazaoSocialCliente", ixRazaoSocialCliente},
                                                  {"pEnderCliente", ixEnderecoCliente},
                                                  {"pLogradCliente", ixLogradCliente},
                                                  {"pComplEnderCliente", ixComplEnderCliente},
                                                  {"pNumEnderCliente", ixNumEnderCliente},
                                                  {"pBairroCliente", ixBairroEnderCliente},
                                                  {"pNomeMunicCliente", ixNomeMunic},
                                                  {"pSiglaEstadoCliente", ixSiglaEstado},
                                                  {"pDDDFoneCliente", ixDDDFoneCliente},
                                                  {"pNumeroFoneCliente", ixNumeroFoneCliente},
                                                  {"pEmailCliente", ixEmailCliente},
                                                  {"pCEPCliente", ixCepEnderCliente},
                                                  {"pInscrEstadCliente", ixInscrEstad},
                                                  {"pInscrFederalCliente", ixInscrFederal}};
  for (const auto &[nome, ix] : cliente)
    SetValues(nome, NotaTexto(ix));
  SetValues("pTipoInscrFederalCliente", DescricaoTipoInscricao(NotaInt(ixTipoInscr)));
  SetValues("pEnderCompletoCliente", EnderecoCompletoCliente());
  SetValues("pDDNumeroFoneCliente", TelefoneCliente());
  SetValues("pObservCliente", NotaTexto(ixOBSERVBAIXACLIENTE));
  SetValues("pNomeBanco", NotaTexto(ixDescrCaixaConta));
}

// A line of no item sets every item variable it shows: one it left alone
// would show the line before's (an item's codes and unit).
void TnTesORImpressaoNotaFiscal::DefinirLinhaSemItem(const std::string &descricao, const std::string &quantidade) {
  SetValues("pCodigoServicoEscrit", "");
  SetValues("pCodigoMunicipal", "");
  SetValues("pQuantServNotaItem", quantidade);
  SetValues("pUnidServNotaItem", "");
  SetValues("pDescrServicoEscrit", descricao);
  SetValues("pValorUnitServNotaItem", "0,00");
}

// The footer prints the observation's first line and, on the line a
// one-column footer leaves free (the two-column subtotals take it), the
// rest; the lines that find no line of their own follow the last one, after
// a blank. So a line break never makes the form taller; a line too long for
// its field goes on below it as any long text does.
void TnTesORImpressaoNotaFiscal::DefinirLinhasObservacao() {
  const std::vector<std::string> linhas = LinhasObservacao(NotaTexto(ixObservNota));
  const bool segunda = FModoColunas != "2" && linhas.size() > 1;
  const auto fimPrimeira = segunda ? linhas.begin() + 1 : linhas.end();
  SetValues("pObservNotaLinha1", Juntar(linhas.begin(), fimPrimeira));
  SetValues("pObservNotaLinha2", Juntar(fimPrimeira, linhas.end()));
}

void TnTesORImpressaoNotaFiscal::ImprimirDeducao(const std::string &descricao, const std::string &quantidade,
                                                 double valor) {
  DefinirLinhaSemItem(descricao, quantidade);
  SetValues("pValorTotalServNotaItem", Valor(valor));
  ImprimirItem();
  ++FCountItens;
}

// Right under the header. With pCalcularJuros other than 0 to 3 the
// balance prints no line but stays in the totals.
void TnTesORImpressaoNotaFiscal::ImprimirLinhasSaldoAnterior() {
  if (!FVia.saldoEmUso || FVia.saldoAnterior == 0)
    return;
  switch (FCalcularJuros) {
  case 1:
    ImprimirDeducao("Saldo Anterior", "0", FVia.saldoAnterior + ASomaJuroMulta);
    break;
  case 2:
    ImprimirDeducao("Saldo Anterior", "0", FVia.saldoAnterior);
    ImprimirDeducao("Juro/Multa do Saldo Anterior", "0", ASomaJuroMulta);
    break;
  case 0:
  case 3:
    ImprimirDeducao("Saldo Anterior", "0", FVia.saldoAnterior);
    break;
  default:
    break;
  }
}

void TnTesORImpressaoNotaFiscal::ImprimirRecebimentoParcial() {
  if (FDemonsSaldoAnterior != 1 || !cdsRecParcial)
    return;
  ExecutarProvedorRecebimentoParcial(NotaInt(ixCodigoCliente), NotaTexto(ixSerieNS), NotaInt(ixNumeroNS));
  const double recebido = cdsRecParcial->IsEmpty() ? 0 : cdsRecParcial->Fields(0)->AsFloat();
  if (recebido <= 0)
    return;
  ImprimirDeducao("(-) Recebimento parcial desta Nota", "0", recebido);
  FVia.recebimentoParcial = recebido;
}

// In two columns the first-column list's code 5 puts them in the first.
void TnTesORImpressaoNotaFiscal::ImprimirLinhasRetidos() {
  if (FImprimirImpItens != 1 && FImprimirImpItens != 2)
    return;
  for (int i = 0; i < kRetidos; ++i) {
    if (FVia.retido[i] <= 0)
      continue;
    if (FModoColunas == "1") {
      ImprimirDeducao(FDescrRetido[i], "", FVia.retido[i]);
      continue;
    }
    DefinirLinhaSemItem(FDescrRetido[i], "");
    const bool primeira = ExisteNaLista(FListaPriCol, 5);
    SetValues("pValorTotalServNotaItemCol1", primeira ? Valor(FVia.retido[i]) : "");
    SetValues("pValorTotalServNotaItemCol2", primeira ? "" : Valor(FVia.retido[i]));
    ImprimirItemDuasColunas();
    ++FCountItens;
  }
}

// Every copy of the invoice lists the open taxes; the last one marks them
// listed (in memory), so that the company's next invoices leave them out.
void TnTesORImpressaoNotaFiscal::ImprimirLinhasImpostosClientes() {
  if (!curImpostos)
    return;
  TnClientDataSet &impostos = *curImpostos;
  const TField *chave = impostos.Fields(ixChaveControleImposto);
  const TField *descricao = impostos.Fields(ixDescrImposto);
  const TField *valor = impostos.Fields(ixValorImposto);
  for (impostos.First(); !impostos.Eof(); impostos.Next()) {
    if (!ImpostoAListar())
      continue;
    ImprimirDeducao("Clientes " + descricao->AsString(), "",
                    valor->AsFloat() - PagamentosImposto(chave->AsInteger()));
    if (FCopiasRestantes <= 0) {
      impostos.Edit();
      impostos.Fields(ixImprimiu)->SetAsInteger(1);
      impostos.Post();
    }
  }
  DestruirSQL(curImpostoBaixa);
}

// The ISS amounts and the rates are set again: an overflow showed "***" in
// them. The words say the net amount printed beside them.
void TnTesORImpressaoNotaFiscal::DefinirRodape() {
  SetValues("pBaseISS", Valor(NotaValor(ixBaseISS)));
  SetValues("pAliqISS", Valor(NotaValor(ixAliqISS)));
  SetValues("pValorISS", Valor(NotaValor(ixValorISS)));
  SetValues("pValorISSRetido", Valor(NotaValor(ixValorISSRetido)));
  DefinirAliquotas();
  SetValues("pValLiqValorINSS", Valor(FVia.totalNota + NotaValor(ixValorINSS)));
  SetValues("pValLiqValISSRet", Valor(FVia.totalNota + NotaValor(ixValorISSRetido)));
  const double liquido = FVia.totalNota + ASomaJuroMulta - FVia.recebimentoParcial - FVlrOcultoRessarcimento;
  SetValues("pValorLiquidoRodape", Valor(liquido));
  SetValues("pValorLiquidoExtenso", AnsiLowerCase(ValorPorExtenso(liquido, "Real", "Reais")) + kAsteriscos);
  SetValues("pValorBrutoRodape", Valor(NotaValor(ixValorBruto) - FVlrOcultoRessarcimento));
  SetValues("pValorBruto", Valor(NotaValor(ixValorBruto)));
  SetValues("pData", DataRodape());
}

} // namespace nrw
