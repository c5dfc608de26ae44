// The gathering: the invoices with INSS withheld in the competence month, one
// slip row each, with the office's address, the client and the due date.
#include "nTesORGPSTes.h"

#include <algorithm>

#include "app/Queries.h"
#include "calc/CalcularDataVencimento.h"
#include "data/ClientDataSet.h"
#include "data/Inclusion.h"
#include "data/TextHelpers.h"
#include "engine/Params.h"
#include "rtl/DateTime.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

// Every valid invoice with INSS of the period: a row its office or client
// lacks (establishment, settings, person, town, street type, client) leaves
// its text blank, and Gerar names what is missing.
const char *const kSql =
    "select pf.NOME, est.DDDFONE, est.NUMEROFONE, TL.DescrTipoLograd, est.ENDERECOESTAB, est.NUMENDERESTAB, "
    "est.COMPLENDERESTAB, est.BAIRROENDERESTAB, est.CEPENDERESTAB, m.NOMEMUNIC, est.SIGLAESTADO, "
    "cl.RAZAOSOCIALCLIENTE, cfg.CODIGOIMPOSTOINSS, est.INSCRFEDERAL, sn.VALORINSS, sn.CODIGOCLIENTE, "
    "sn.DATAEMISSAONS, sn.NUMERONS, est.CODIGOTABFERIADO, cfg.VARIACAOIMPOSTOINSS, cl.INSCRFEDERAL InscrCliente, "
    "esc.CODIGOESCRIT, est.CODIGOESTAB EstabCadastrado, cfg.CODIGOESCRIT CfgCadastrada, "
    "pf.CODIGOPESSOAFIN PessoaCadastrada, est.CODIGOMUNIC, m.CODIGOMUNIC MunicipioCadastrado, "
    "est.CODIGOTIPOLOGRAD, TL.CODIGOTIPOLOGRAD TipoLogradCadastrado, cl.CODIGOCLIENTE ClienteCadastrado "
    "from SERVICONOTA sn "
    "inner join ESCRITORIO esc on sn.CODIGOESCRIT = esc.CODIGOESCRIT "
    "left join ESTAB est on esc.CODIGOEMPRESA = est.CODIGOEMPRESA and esc.CODIGOESTAB = est.CODIGOESTAB "
    "left join CFGESCRITORIO cfg on cfg.CODIGOESCRIT = esc.CODIGOESCRIT "
    "left join MUNICIPIO m on m.SIGLAESTADO = est.SIGLAESTADO and m.CODIGOMUNIC = est.CODIGOMUNIC "
    "left join CLIENTE cl on sn.CODIGOCLIENTE = cl.CODIGOCLIENTE "
    "left join PESSOAFINANCEIRO pf on esc.CODIGOESCRIT = pf.CODIGOPESSOAFIN "
    "left join TIPOLOGRADOURO TL on TL.CODIGOTIPOLOGRAD = EST.CODIGOTIPOLOGRAD "
    "where sn.VALORINSS > 0 and sn.CANCELADANS = 0 and sn.DATAEMISSAONS between :pDataInicial and :pDataFinal ";

// " and <list condition>" of a non-blank inclusion list; only integer literals reach the text.
std::string Inclusao(const std::string &coluna, const std::string &lista) {
  // A blank or all-space list adds no condition, so every office or client is taken.
  if (Trim(lista).empty())
    return "";
  // The condition is appended after the trailing space of kSql's where clause.
  return FilterInterval(coluna, lista, tiCodigo, 0, true, 3);
}

// The number column is text ("950A", "S/N"): "SN" (no number) for a blank or
// zero number, any other text as it is stored.
std::string NumeroEndereco(const std::string &numero) {
  const std::string n = Trim(numero);
  // Blank, "0" and "000" trim to text with no digit other than zero, so they give "SN". Any other
  // number, such as "950A", is returned untrimmed, as stored.
  return n.find_first_not_of('0') == std::string::npos ? "SN" : numero;
}

} // namespace

bool TnOrigemGPSTes::Gerar() {
  // The whole competence month, whatever day of it was entered.
  const TDateTime competencia = StrToDate(Params->Param("pCompet")->Value());
  // Any day of the month entered gives that month's first and last day as the query's bounds.
  const TDateTime inicio = StartOfTheMonth(competencia);
  const TDateTime fim = EndOfTheMonth(competencia);

  // A non-numeric value falls back to 1, which orders by client name.
  switch (StrToIntDef(Params->Param("pOrdem")->Value(), 1)) {
  case 1:
    SetOrdenacao(oNomeCliente);
    break;
  case 2:
    SetOrdenacao(oCodigoCliente);
    break;
  case 3:
    SetOrdenacao(oNumeroNota);
    break;
  default:
    break; // the origin keeps its own order
  }

  const std::string sql = kSql + Inclusao("esc.CodigoEscrit", Params->Param("pCodigoEscrit")->Value()) +
                          Inclusao("sn.CodigoCliente", Params->Param("pCodigoCliente")->Value());
  std::unique_ptr<TnClientDataSet> cds =
      ExecutarSQL(sql, VarArrayOf({Variant::FromDate(inicio), Variant::FromDate(fim)}));
  // No invoice frees the dataset and returns false, so the caller prints nothing. The origin was
  // just created, so it also has no warnings.
  if (cds->IsEmpty()) {
    DestruirSQL(cds);
    return false;
  }

  QuantidadeRegistros = cds->RecordCount();
  // The phone (DDDFone, NumeroFone) comes with the query; no slip field takes it.
  TField *nome = cds->FieldByName("Nome");
  TField *descrTipoLograd = cds->FieldByName("DescrTipoLograd");
  TField *enderecoEstab = cds->FieldByName("EnderecoEstab");
  TField *numEnderEstab = cds->FieldByName("NumEnderEstab");
  TField *complEnderEstab = cds->FieldByName("ComplEnderEstab");
  TField *bairroEnderEstab = cds->FieldByName("BairroEnderEstab");
  TField *cepEnderEstab = cds->FieldByName("CepEnderEstab");
  TField *nomeMunic = cds->FieldByName("NomeMunic");
  TField *siglaEstado = cds->FieldByName("SiglaEstado");
  TField *codigoCliente = cds->FieldByName("CodigoCliente");
  TField *razaoSocialCliente = cds->FieldByName("RazaoSocialCliente");
  TField *codigoImpostoINSS = cds->FieldByName("CodigoImpostoINSS");
  TField *inscrFederal = cds->FieldByName("InscrFederal");
  TField *valorINSS = cds->FieldByName("ValorINSS");
  TField *dataEmissaoNS = cds->FieldByName("DataEmissaoNS");
  TField *numeroNS = cds->FieldByName("NumeroNS");
  TField *codigoTabFeriado = cds->FieldByName("CodigoTabFeriado");
  TField *variacaoImpostoINSS = cds->FieldByName("VariacaoImpostoINSS");
  TField *inscrCliente = cds->FieldByName("InscrCliente");

  TField *estabCadastrado = cds->FieldByName("EstabCadastrado");
  TField *cfgCadastrada = cds->FieldByName("CfgCadastrada");
  // AvisarCadastros walks the same rows and leaves the cursor at the end, so the loop below starts
  // again from First.
  AvisarCadastros(*cds);

  const std::string compet = FormatDateTime("mm/yyyy", competencia);
  for (cds->First(); !cds->Eof(); cds->Next()) {
    // The establishment is present exactly when its key came back non-null from the left join.
    const bool temEstab = !estabCadastrado->IsNull();
    const int32_t codigoImposto = codigoImpostoINSS->AsInteger();
    Nome = nome->AsString();
    Bairro = bairroEnderEstab->AsString();
    Cep = cepEnderEstab->AsString();
    Municipio = nomeMunic->AsString();
    UF = siglaEstado->AsString();
    NomeCliente = razaoSocialCliente->AsString();
    // The origin's fields hold one slip at a time, and Adicionar adds it. CampoAdicional is
    // cleared on each row so nothing carries over from the previous invoice.
    CampoAdicional.clear();
    Identificador = inscrFederal->AsString();
    InscricaoCliente = inscrCliente->AsString();
    DataEmissao = dataEmissaoNS->AsDateTime();
    NumeroNota = numeroNS->AsInteger();
    CodigoCliente = codigoCliente->AsInteger();
    ValorINSS = valorINSS->AsFloat();
    SetCompet(compet);
    // The due date comes from the establishment's holiday table, the INSS code and its variation,
    // and the invoice's issue date.
    DataVencimento = CalcularDataVencimento(codigoTabFeriado->AsInteger(), codigoImposto,
                                            variacaoImpostoINSS->AsInteger(), DataEmissao, false, 1);
    // For example, type "Rua", street "Flores", number "12" and complement "sala 3" give "Rua
    // Flores, 12 sala 3". Without an establishment the address is blank.
    Endereco = temEstab ? TemDados(descrTipoLograd->AsString(), " ") + enderecoEstab->AsString() + ", " +
                              NumeroEndereco(numEnderEstab->AsString()) + " " + complEnderEstab->AsString()
                        : std::string();
    // Without office settings the payment code is blank. Otherwise it is padded to four digits, so
    // 45 prints as "0045".
    CodigoPagamento = cfgCadastrada->IsNull() ? std::string() : PreencherEsquerda(IntToStr(codigoImposto), 4, '0');
    Adicionar();
  }
  // The slips are already added to the origin, so the query's dataset can be freed here.
  DestruirSQL(cds);
  return true;
}

// Names, once each, what the offices and clients of the slips lack.
void TnOrigemGPSTes::AvisarCadastros(TnClientDataSet &cds) {
  // Cleared so that calling Gerar again does not keep warnings from an earlier run.
  avisos_.clear();
  // Many rows of one office or client would repeat a text, and the find keeps only its first
  // occurrence.
  auto avisar = [this](std::string texto) {
    if (std::find(avisos_.begin(), avisos_.end(), texto) == avisos_.end())
      avisos_.push_back(std::move(texto));
  };
  TField *codigoEscrit = cds.FieldByName("CodigoEscrit"), *estab = cds.FieldByName("EstabCadastrado"),
         *cfg = cds.FieldByName("CfgCadastrada"), *pessoa = cds.FieldByName("PessoaCadastrada"),
         *codigoMunic = cds.FieldByName("CodigoMunic"), *uf = cds.FieldByName("SiglaEstado"),
         *municipio = cds.FieldByName("MunicipioCadastrado"), *codigoTipoLograd = cds.FieldByName("CodigoTipoLograd"),
         *tipoLograd = cds.FieldByName("TipoLogradCadastrado"), *codigoCliente = cds.FieldByName("CodigoCliente"),
         *cliente = cds.FieldByName("ClienteCadastrado");
  for (cds.First(); !cds.Eof(); cds.Next()) {
    const std::string escritorio = PreencherEsquerda(codigoEscrit->AsString(), 4, '0');
    // The town warning applies only when the establishment exists, since the establishment warning
    // already covers its whole address. It fires only for a town code that matches no town.
    if (estab->IsNull())
      avisar("Escritório " + escritorio +
             " sem estabelecimento cadastrado: as guias saem sem o endereço e o identificador.");
    else if (municipio->IsNull() && !codigoMunic->IsNull())
      avisar("Escritório " + escritorio + " com o município " + codigoMunic->AsString() + "/" + uf->AsString() +
             " sem cadastro: as guias saem sem ele.");
    // As with the town, a null street-type code gives no warning; only a code that matches no
    // registered type does.
    if (!estab->IsNull() && tipoLograd->IsNull() && !codigoTipoLograd->IsNull())
      avisar("Escritório " + escritorio + " com o tipo de logradouro " + codigoTipoLograd->AsString() +
             " sem cadastro: o endereço das guias sai sem ele.");
    if (cfg->IsNull())
      avisar("Escritório " + escritorio + " sem configuração de impostos: as guias saem sem o código de pagamento.");
    if (pessoa->IsNull())
      avisar("Escritório " + escritorio + " sem cadastro de pessoa: as guias saem sem o nome do escritório.");
    // A client missing from the register leaves its name and registration blank on its slips.
    if (cliente->IsNull())
      avisar("Cliente " + codigoCliente->AsString() + " sem cadastro: as suas guias saem sem o nome e a inscrição.");
  }
}

} // namespace nrw
