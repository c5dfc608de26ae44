// The run: commit, logo, the instruction and document checks, the provider,
// the office, then per slip its variables, its body and the page ends.
#include "nTesORGerarBoletoGrafico.h"

#include "app/Conexao.h"
#include "app/Queries.h"
#include "app/SQLDataSet.h"
#include "data/ClientDataSet.h"
#include "data/SqlLiterals.h"
#include "data/TextHelpers.h"
#include "engine/Helpers.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Reference.h"
#include "rtl/Rtl.h"
#include "suite/InstrucoesBoleto.h"
#include "suite/LinhaEndereco.h"

using namespace nrw;

namespace nrw {

namespace {

// Name shared by the definition's logo images. The first image found under it becomes FImage, and
// every other image with the same name, compared case-insensitively, gets the same bitmap.
const char *const kImagemLogo = "ImagemLogoEmpresa";

// Establishment and street type are inner joins, so an office missing either has no address row.
// Municipality is a left join, so without it only NomeMunic comes back empty.
const char *const kFromEnderecoEscrit =
    "ESCRITORIO ET inner join ESTAB ES on ES.CODIGOEMPRESA = ET.CODIGOEMPRESA and ES.CODIGOESTAB = "
    "ET.CODIGOESTAB join TIPOLOGRADOURO  TL  on TL.CODIGOTIPOLOGRAD = ES.CODIGOTIPOLOGRAD left join "
    "MUNICIPIO MU on MU.CODIGOMUNIC = ES.CODIGOMUNIC and MU.SIGLAESTADO = ES.SIGLAESTADO ";
// CarregarEnderecoEscrit copies these eight columns into TEnderecoEscrit by position, so
// reordering or adding one here must be matched there.
const char *const kCamposEnderecoEscrit =
    "TL.DESCRTIPOLOGRAD , ES.ENDERECOESTAB , ES.NUMENDERESTAB , ES.COMPLENDERESTAB , ES.BAIRROENDERESTAB , "
    "ES.SIGLAESTADO , MU.NOMEMUNIC , ES.CEPENDERESTAB";

// Handed on to the provider under the same name, between its first two and
// pRelatorioProcesso.
const char *const kParametrosProvedor[] = {
    "pCodigoEscrit",    "pCodigoCliente", "pCodigoCaixaConta", "pFiltroCliente", "pSerieNS",
    "pNotaInicial",     "pNotaFinal",     "pParcelaInicial",   "pParcelaFinal",  "pNumeroDctoInicial",
    "pNumeroDctoFinal", "pNossoNumero",   "pCarteira",         "pCobranca",      "pOrdem"};

// Digits only, at least one.
bool EhNumerico(const std::string &texto) {
  // The text counts as numeric when LimparStrToInteger leaves its trimmed length unchanged. For
  // example, "12A" cleans to "12", which is two characters against three, so it is rejected.
  const std::string t = Trim(texto);
  return !t.empty() && LimparStrToInteger(t).size() == t.size();
}

} // namespace

TnTesORGerarBoletoGrafico::TnTesORGerarBoletoGrafico(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORGerarBoletoGrafico::~TnTesORGerarBoletoGrafico() = default;

void TnTesORGerarBoletoGrafico::ImprimirInterno() {
  // Liberar runs on every way out of ImprimirInterno: an early return for bad instructions or no
  // slips, normal completion, or an exception.
  const TnLiberarAoSair liberar([this] { Liberar(); });
  ImprimirTudo();
}

// The two dataset pointers belong to the provider's module, so they are cleared together with
// FProvedor. The invoice queries are destroyed, so the next run opens them afresh.
void TnTesORGerarBoletoGrafico::Liberar() {
  DestruirSQL(curServicoNota);
  DestruirSQL(curServicoNotaitem);
  FDMReport.reset();
  FInformBoleto = nullptr;
  FCaixaConta = nullptr;
  FProvedor.reset();
}

void TnTesORGerarBoletoGrafico::ImprimirTudo() {
  nDMConexao()->CommitAll(1);
  // Set before ExecutarProvedor, which forwards pBoletoGrafico to the provider.
  RepParam("pBoletoGrafico", "2");
  // Only the exact value 1 enables fitting the detail area around the logo; any other or
  // non-numeric value gives dsNao.
  FImagemLogoEmpresaConfig = StrToIntDef(RepParam("pImagemLogoEmpresaConfig"), 0) == 1 ? dsSim : dsNao;
  CarregarLogo();

  // Both checks come before the provider runs, so a rejected parameter prints nothing.
  // ValidarNumeroDcto writes its own messages.
  if (!InstrucoesValidas(RepParam("pInstrucoes"))) {
    Report->MsgMensagem(tmErro, "Atenção! Instruções inválidas!");
    return;
  }
  if (!ValidarNumeroDcto())
    return;
  Report->MsgConfigurar({"Mensagem"});

  // Slip value with thousands grouping and two decimals.
  FMascara = "##,###,##0.00";
  FDiasProtesto = StrToIntDef(RepParam("pProtestar"), 0);
  // Used as the body mode in detail mode: 0 gives blank lines, anything else lists the invoice
  // items.
  FDetalhaItens = StrToIntDef(RepParam("pDetalhaItens"), 0);
  LerOpcoesLayout();
  // Only the parameter's presence counts, not its value. It decides what goes to the provider and
  // how PImpNossoNumeroSemDig is cut.
  FPrefixoNossoNumero = TemParametro("pPrefixoBraNossoNumero");

  ExecutarProvedor();
  // An account dataset without rows does not stop the run; its fields then read empty.
  if (!FInformBoleto || !FCaixaConta || FInformBoleto->IsEmpty())
    return;
  FInformBoleto->First();
  FCaixaConta->First();
  // Column indexes are looked up once here and reused for every slip row.
  LocalizarColunas();
  // Read once from the account's first row; every bank-specific choice below uses it.
  FBanco = FCaixaConta->Fields(ixCodigoBanco)->AsInteger();
  const std::string posto = TextoConta(ixPostoBeneficiario);
  // For bank 748 a non-empty beneficiary post replaces the agency digit. For example, post "5"
  // later shows as agency "0001.05".
  ADigitoAgencia = !posto.empty() && FBanco == 748 ? posto : TextoConta(ixDigitoAgencia);

  // Two-per-sheet printing starts on the upper half.
  FFolha = TFolha::Primeira;
  // Taken once, so every slip shows the same processing date even if the run crosses midnight.
  FDataProcess = DateToStr(Date());
  // The office address is the same for all slips, so its parameters are set before the loop.
  DefinirEscritorio();
  const bool verso = StrToIntDef(RepParam("pImprimirFrenteVerso"), 0) == 1;
  // Order per slip: DefinirBoleto fills the parameters, DefinirInstrucoes uses the same row and
  // account, then the sections print them.
  while (!FInformBoleto->Eof()) {
    DefinirBoleto();
    DefinirInstrucoes();
    ImprimirBoleto();
    if (verso)
      ImprimirVerso();
    FInformBoleto->Next();
    // A slip (and its back side) a page of its own.
    if (!FDuasFolhas)
      RepEndOfPage(true);
  }
}

// Presence only; a parameter with an empty value still counts.
bool TnTesORGerarBoletoGrafico::TemParametro(const std::string &nome) const {
  return Report->GetParams()->ParamExists(nome);
}

// The logo is a nicety: whatever keeps it from loading leaves the slip without it.
void TnTesORGerarBoletoGrafico::CarregarLogo() {
  // Without this image there is no logo, and AjustarLogo leaves line counts as they are.
  FImage = Report->ImageByName(kImagemLogo);
  if (!FImage)
    return;
  try {
    // Picks the company logo through the office chosen in pCodigoEscrit.
    auto logo = ExecutarSQL("select EM.LOGOTIPOEMPRESA from EMPRESA EM inner join ESCRITORIO  ES on "
                            "ES.CODIGOEMPRESA = EM.CODIGOEMPRESA where ES.CODIGOESCRIT  = " +
                                ValorParaSQL(Variant(RepParam("pCodigoEscrit"))),
                            Variant());
    const auto bitmap = CarregarLogoEmpresa(Report, logo->Fields(0));
    logo.reset();
    FImage->SetImage(bitmap.get());
    // The definition places the image in each slip section under the one name.
    for (int i = 0; i < Report->GetObjectCount(); ++i)
      if (auto *imagem = dynamic_cast<TnpqImage *>(Report->GetObjects(i));
          imagem && imagem != FImage && SameText(imagem->Name(), kImagemLogo))
        imagem->SetImage(bitmap.get());
  } catch (const std::exception &) {
  }
}

// Both numbers are checked before returning, so each bad value gets its own message, followed by
// one hint. Empty values are allowed.
bool TnTesORGerarBoletoGrafico::ValidarNumeroDcto() {
  bool valido = true;
  for (const auto &[nome, rotulo] : {std::pair{"pNumeroDctoInicial", "Número Documento Inicial"},
                                     std::pair{"pNumeroDctoFinal", "Número Documento Final"}}) {
    const std::string valor = Trim(RepParam(nome));
    if (valor.empty() || EhNumerico(valor))
      continue;
    Report->MsgMensagem(tmErro, Format("O valor informado no parâmetro \"%s\" (\"%s\") é inválido.", {rotulo, valor}));
    valido = false;
  }
  if (!valido)
    Report->MsgMensagem(
        tmErro, "Para filtrar notas fiscais, utilize os parâmetros \"Série\", \"Nota Inicial\" e \"Nota Final\"");
  return valido;
}

void TnTesORGerarBoletoGrafico::LerOpcoesLayout() {
  const std::string detalhe = Trim(RepParam("pDetalhaItens"));
  // Detail mode only for exactly "0" or "1" after trimming. Any other value, such as "2" or empty,
  // prints the plain sections instead.
  FDetalheValido = detalhe == "0" || detalhe == "1";
  FDuasFolhas = Trim(RepParam("pDuasFolhas")) == "1";
  const std::string tipo = Trim(RepParam("pTipoCobranca"));
  // An empty value gives 0 and a non-numeric one gives 1. For example, "336" stays 336, which bank
  // 27 treats specially.
  FTipoCobranca = tipo.empty() ? 0 : StrToIntDef(tipo, 1);
}

void TnTesORGerarBoletoGrafico::ExecutarProvedor() {
  // The provider module owns cdsInformBoleto and cdsCaixaConta. The two raw pointers taken after
  // Executar stay valid only while FProvedor lives.
  FProvedor = ModuleAs<TnDMPowerParam>(CriarDMNovo("TnTesDPGerarBoletoGrafico", nullptr));
  TnpqPowerParam *params = FProvedor->Params();
  auto passar = [params](const char *nome, const std::string &valor) { params->SetValues(nome, valor); };
  // A missing correspondent-bank parameter is sent as "0".
  passar("pCodigoBancoCorrespondente",
         TemParametro("pCodigoBancoCorrespondente") ? RepParam("pCodigoBancoCorrespondente") : "0");
  passar("pPrefixoNossoNumero", FPrefixoNossoNumero ? RepParam("pPrefixoBraNossoNumero") : "0");
  for (const char *nome : kParametrosProvedor)
    passar(nome, RepParam(nome));
  // Lets the provider reach this report.
  passar("pRelatorioProcesso", ReferenceText(Report));
  for (const char *nome : {"pNossoNumeroInicial", "pBoletoGrafico", "pBoletoPreImpresso", "pBancoValidar"})
    passar(nome, RepParam(nome));
  // Sent as the normalised number, so an empty pTipoCobranca arrives as "0".
  passar("pTipoCobranca", IntToStr(FTipoCobranca));
  passar("pByte", RepParam("pByte"));

  FProvedor->Executar();
  FInformBoleto = ModuleDataSet(*FProvedor, "cdsInformBoleto");
  FCaixaConta = ModuleDataSet(*FProvedor, "cdsCaixaConta");
}

void TnTesORGerarBoletoGrafico::LocalizarColunas() {
  const TnClientDataSet &ib = *FInformBoleto;
  ixDataDocumento = IndiceDe(ib, "DataDocumento");
  ixNumeroDcto = IndiceDe(ib, "NumeroDcto");
  ixDataVencimento = IndiceDe(ib, "DataVencimento");
  ixValorDocumento = IndiceDe(ib, "ValorDocumento");
  // The payer's columns are located by the payer helper itself.
  FSacado.Localizar(ib);
  ixNossoNumero = IndiceDe(ib, "NossoNumero");
  ixEnderEscritorio = IndiceDe(ib, "EnderEscritorio");
  ixLinhaDigitavel = IndiceDe(ib, "LinhaDigitavel");
  ixCodigoBarra = IndiceDe(ib, "CodigoBarra");
  ixNomeEscritorio = IndiceDe(ib, "NomeEscritorio");
  ixInscrEscritorio = IndiceDe(ib, "InscrFederalCedente");
  ixDigitaoCobranca = IndiceDe(ib, "DigitaoCobranca");
  ixNumeroNS = IndiceDe(ib, "NumeroNS");
  ixSerieNS = IndiceDe(ib, "SerieNS");
  ixCarteira = IndiceDe(ib, "Carteira");
  ixConvenioBescTRX = IndiceDe(ib, "ConvenioBescTRX");
  ixNfseNumero = IndiceDe(ib, "NfseNumero");

  const TnClientDataSet &cc = *FCaixaConta;
  ixTaxaJuro = IndiceDe(cc, "TaxaJuroConta");
  ixTaxaMulta = IndiceDe(cc, "TaxaMultaConta");
  ixCodigoBanco = IndiceDe(cc, "CodigoBanco");
  ixNumeroAgencia = IndiceDe(cc, "NumeroAgencia");
  ixDigitoAgencia = IndiceDe(cc, "DigitoAgencia");
  ixPostoBeneficiario = IndiceDe(cc, "PostoBeneficiario");
  ixNumeroConta = IndiceDe(cc, "NumeroConta");
  ixDigitoConta = IndiceDe(cc, "DigitoConta");
  ixCodigoCedente = IndiceDe(cc, "CodigoCedente");
}

// Reads the slip row the loop is on.
std::string TnTesORGerarBoletoGrafico::Texto(int ix) const { return FInformBoleto->Fields(ix)->AsString(); }

// The account's first row stands for every slip; an account without rows reads empty.
std::string TnTesORGerarBoletoGrafico::TextoConta(int ix) const { return FCaixaConta->Fields(ix)->AsString(); }

TnTesORGerarBoletoGrafico::TEnderecoEscrit TnTesORGerarBoletoGrafico::CarregarEnderecoEscrit() const {
  // A blank or non-numeric office code looks up office 0.
  const int escritorio = StrToIntDef(Trim(RepParam("pCodigoEscrit")), 0);
  const Variant v = nDMSQLDataSet()->PegarValorCampo(kFromEnderecoEscrit, kCamposEnderecoEscrit,
                                                     "ET.CODIGOESCRIT =" + ValorParaSQL(Variant(escritorio)));
  TEnderecoEscrit e;
  // With no address the struct stays all empty, which DefinirEscritorio prints as "Endereço não
  // informado".
  if (VarIsNull(v))
    return e;
  std::string *campos[] = {&e.Logradouro, &e.Endereco,    &e.Numero,    &e.Complemento,
                           &e.Bairro,     &e.SiglaEstado, &e.NomeMunic, &e.Cep};
  // Eight, the number of target fields and of columns in kCamposEnderecoEscrit.
  for (int i = 0; i < 8; ++i)
    *campos[i] = VarToStr(v[i]);
  return e;
}

// The office's address line holds 89 characters on the slip: a long street,
// then district and municipality, give way to the number, state and CEP.
void TnTesORGerarBoletoGrafico::DefinirEscritorio() {
  const TEnderecoEscrit e = CarregarEnderecoEscrit();
  const bool semEndereco =
      (e.Logradouro + e.Endereco + e.Numero + e.Complemento + e.Bairro + e.SiglaEstado + e.NomeMunic + e.Cep).empty();
  std::string rua = e.Endereco, bairro = e.Bairro, municipio = e.NomeMunic;
  // The 6 counts the four spaces, the slash and the space before the CEP. For example, "RUA" +
  // "100" + "SP" + "01000000" + 6 = 22, leaving 67 characters for street, district and
  // municipality.
  CaberNaLargura(89, Length(e.Logradouro) + Length(e.Numero) + Length(e.SiglaEstado) + Length(e.Cep) + 6,
                 {&rua, &bairro, &municipio});
  RepParam("pEnderecoCedente", semEndereco ? std::string("Endereço não informado")
                                           : e.Logradouro + " " + rua + " " + e.Numero + " " + bairro + " " +
                                                 municipio + "/" + e.SiglaEstado + " " + e.Cep);
  // The separate parts stay whole, untouched by the 89-character shortening.
  RepParam("pCepEnderCedente", e.Cep);
  RepParam("pBairroEnderCedente", e.Bairro);
  RepParam("pNumEnderCedente", e.Numero);
  RepParam("pComplEnderCedente", e.Complemento);
  RepParam("pEnderCedente", e.Endereco);
  RepParam("pLogradCedente", e.Logradouro);
  RepParam("pMunicCedente", e.NomeMunic);
  RepParam("pEstadoCedente", e.SiglaEstado);
}

void TnTesORGerarBoletoGrafico::DefinirBoleto() {
  const TDateTime documento = FInformBoleto->Fields(ixDataDocumento)->AsDateTime();
  RepParam("pNomeEscrit", Texto(ixNomeEscritorio));
  RepParam("pInscrFederalCedente", Texto(ixInscrEscritorio));
  RepParam("pDataDocumento", DateToStr(documento));
  // Two-digit year of the document date.
  RepParam("pDataDocumentoAno", FormatDateTime("yy", documento));
  RepParam("pNumeroDcto", MontarNumeroDcto());
  RepParam("pDataVencimento", DateToStr(FInformBoleto->Fields(ixDataVencimento)->AsDateTime()));
  RepParam("pValorDocumento", FormatFloat(FMascara, FInformBoleto->Fields(ixValorDocumento)->AsFloat()));
  FSacado.Definir(*FInformBoleto, *Report->GetParams());

  const std::string nosso = Texto(ixNossoNumero);
  RepParam("PImpNossoNumero", nosso);
  // Only bank 136 takes the office address from the slip row.
  if (FBanco == 136)
    RepParam("pEscritLogradouro", Texto(ixEnderEscritorio));
  // Without the prefix, the check digit is the last character. For example, "12345678" splits into
  // "1234567" and "8". With the prefix, the first six characters are kept.
  RepParam("PImpNossoNumeroSemDig", FPrefixoNossoNumero ? Copy(nosso, 1, 6) : Copy(nosso, 1, Length(nosso) - 1));
  RepParam("PImpNossoNumeroSoDig", Copy(nosso, Length(nosso), 1));
  const std::string linha = Texto(ixLinhaDigitavel);
  RepParam("pLinhaDigitavel", linha);
  // The digitable line with only its digits.
  RepParam("pLinhaDigitavelSemFormatacao", LimparStrToInteger(linha));
  RepParam("pCodigoBarra", Texto(ixCodigoBarra));
  RepParam("pDigitaoCobranca", Texto(ixDigitaoCobranca));

  RepParam("pCodigoBanco", TextoConta(ixCodigoBanco));
  RepParam("pNumeroAgencia", Agencia4());
  RepParam("pDigitoAgencia", ADigitoAgencia);
  RepParam("pCodigoCedente", TextoConta(ixCodigoCedente));
  if (FBanco == 104)
    RepParam("pAgenciaCodigoBeneficiario", AgenciaCodigoBeneficiario());
  // Account number as an integer padded to 7 digits, for example 1234 becomes "0001234".
  RepParam("pNumeroConta", PreencherEsquerda(IntToStr(FCaixaConta->Fields(ixNumeroConta)->AsInteger()), 7, '0'));
  RepParam("pDigitoConta", TextoConta(ixDigitoConta));
  RepParam("pDataProcess", FDataProcess);
  RepParam("pCarteiraDesc", Texto(ixCarteira));
  // Runs last so its bank overrides replace pCodigoCedente, pCodigoBanco, pNumeroAgencia and
  // pDigitoAgencia set above.
  DefinirVariantesBanco();
}

void TnTesORGerarBoletoGrafico::DefinirInstrucoes() {
  const double valor = FInformBoleto->Fields(ixValorDocumento)->AsFloat();
  const double juro = ValorJuroBoleto(valor, TextoConta(ixTaxaJuro));
  const double multa = ValorMultaBoleto(valor, TextoConta(ixTaxaMulta));
  // The result goes to pMemo and pInstrucoes stays untouched, so each slip expands its own
  // interest and fine from the original text.
  RepParam("pMemo", ExpandirInstrucoes(RepParam("pInstrucoes"), juro, multa, FDiasProtesto));
  RepParam("pNfseNumero", MontarNumeroNfse());
}

// Two-per-sheet alternates section 8 and section 9. The page ends after the second slip, so three
// slips print 8, 9 and a page break, then 8.
void TnTesORGerarBoletoGrafico::ImprimirBoleto() {
  if (FDetalheValido) {
    ImprimirBoletoComNota(FDetalhaItens, StrToIntDef(Trim(RepParam("pCodigoEscrit")), 0), FBanco,
                          FInformBoleto->Fields(ixNumeroNS)->AsInteger(), Texto(ixSerieNS));
    return;
  }
  if (!FDuasFolhas) {
    RepPrintSection(8);
    return;
  }
  if (FFolha == TFolha::Primeira) {
    RepPrintSection(8);
    FFolha = TFolha::Segunda;
  } else {
    RepPrintSection(9);
    RepEndOfPage(true);
    FFolha = TFolha::Primeira;
  }
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORGerarBoletoGrafico)
