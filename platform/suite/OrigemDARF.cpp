#include "suite/OrigemDARF.h"

#include <algorithm>

#include "app/Queries.h"
#include "calc/CalcularDataVencimento.h"
#include "data/ClientDataSet.h"
#include "data/Inclusion.h"
#include "data/TextHelpers.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

// The columns of Dados, in order.
enum Coluna { cNome, cInscricao, cPeriodoApuracao, cDataVcto, cCodigoReceita, cValor4, cValorPrincipal, cCodigoEscrit };

// The settings columns copied into Configuracao, as the query names them.
const char *const kConfiguracao[] = {"CodigoEscrit",        "CodigoImpostoIRRF", "CodigoImpostoPIS",
                                     "CodigoImpostoCOFINS", "CodigoImpostoCSLL", "CodigoImpostoPISCOFINSCSLL"};

// Every selected office once it has no invoice of the month, and per office
// each client's sums.
const char *const kSelect =
    "select esc.CODIGOESCRIT, cfg.CODIGOESCRIT CODIGOCFG, cfg.CODIGOIMPOSTOIRRF, cfg.CODIGOIMPOSTOPIS, "
    "cfg.CODIGOIMPOSTOCOFINS, cfg.CODIGOIMPOSTOCSLL, cfg.CODIGOIMPOSTOPISCOFINSCSLL, est.CODIGOTABFERIADO, "
    "sn.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE, cl.INSCRFEDERAL";
const char *const kFrom =
    " from ESCRITORIO esc "
    "left join CFGESCRITORIO cfg on cfg.CODIGOESCRIT = esc.CODIGOESCRIT "
    "left join ESTAB est on est.CODIGOEMPRESA = esc.CODIGOEMPRESA and est.CODIGOESTAB = esc.CODIGOESTAB "
    "left join SERVICONOTA sn on sn.CODIGOESCRIT = esc.CODIGOESCRIT and sn.CANCELADANS = '0' "
    "and sn.DATAEMISSAONS between :pDataInicial and :pDataFinal";
const char *const kGroupBy =
    " group by esc.CODIGOESCRIT, cfg.CODIGOESCRIT, cfg.CODIGOIMPOSTOIRRF, cfg.CODIGOIMPOSTOPIS, "
    "cfg.CODIGOIMPOSTOCOFINS, cfg.CODIGOIMPOSTOCSLL, cfg.CODIGOIMPOSTOPISCOFINSCSLL, est.CODIGOTABFERIADO, "
    "sn.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE, cl.INSCRFEDERAL "
    "order by esc.CODIGOESCRIT, cl.RAZAOSOCIALCLIENTE, sn.CODIGOCLIENTE";

std::string Escritorio(int32_t codigo) { return "Escritório " + PreencherEsquerda(IntToStr(codigo), 4, '0'); }

} // namespace

TnOrigemDARF::TnOrigemDARF()
    : dados_(std::make_unique<TnClientDataSet>()), configuracao_(std::make_unique<TnClientDataSet>()) {
  TFieldDefs &defs = dados_->FieldDefs();
  defs.Add("NOME", ftString);
  defs.Add("INSCRICAO", ftString);
  defs.Add("PERIODOAPURACAO", ftDate);
  defs.Add("DATAVCTO", ftDate);
  defs.Add("CODIGORECEITA", ftString);
  defs.Add("VALOR4", ftInteger);
  defs.Add("VALORPRINCIPAL", ftFloat);
  defs.Add("CODIGOESCRIT", ftInteger);
  dados_->CreateDataSet();
  for (const char *nome : kConfiguracao)
    configuracao_->FieldDefs().Add(nome, ftInteger);
  configuracao_->CreateDataSet();
}

TnOrigemDARF::~TnOrigemDARF() = default;

bool TnOrigemDARF::CodigoAgrupado() const {
  return !configuracao_->IsEmpty() && configuracao_->FieldByName("CodigoImpostoPISCOFINSCSLL")->AsInteger() != 0;
}

void TnOrigemDARF::MostraMsg() {
  if (Report)
    for (const std::string &texto : mensagens_)
      Report->MsgMensagem(tmAviso, texto);
  mensagens_.clear();
}

bool TnOrigemDARF::Reunir(const char *descricao, std::span<const TnRetencao> separadas, const TnRetencao *agrupada) {
  if (!Params)
    throw Exception("Origem DARF sem parâmetros");
  dados_->EmptyDataSet();
  configuracao_->EmptyDataSet();
  auto mensagem = [this](std::string texto) {
    if (std::find(mensagens_.begin(), mensagens_.end(), texto) == mensagens_.end())
      mensagens_.push_back(std::move(texto));
  };

  const TDateTime competencia = StrToDate(Params->GetValues("pCompet"));
  const TDateTime periodo = DateOf(EndOfTheMonth(competencia));

  // The sums: the taxes on their own, then the combined one; only invoices withholding one of them.
  std::vector<TnRetencao> retencoes(separadas.begin(), separadas.end());
  if (agrupada)
    retencoes.push_back(*agrupada);
  std::string sql = kSelect, condicao;
  for (size_t i = 0; i < retencoes.size(); ++i)
    sql += std::string(", sum(") + retencoes[i].valor + ") VALOR" + IntToStr(static_cast<int>(i));
  for (const TnRetencao &r : separadas)
    condicao += std::string(condicao.empty() ? "" : " or ") + r.valor + " > 0";
  sql += kFrom + (" and (" + condicao + ")") +
         FilterInterval("sn.CodigoCliente", Params->GetValues("pCodigoCliente"), tiCodigo, 0, true, 3) +
         " left join CLIENTE cl on cl.CODIGOCLIENTE = sn.CODIGOCLIENTE";
  const std::string escritorios =
      FilterInterval("esc.CodigoEscrit", Params->GetValues("pCodigoEscrit"), tiCodigo, 0, false, 3);
  if (!escritorios.empty())
    sql += " where " + escritorios;
  sql += kGroupBy;

  std::unique_ptr<TnClientDataSet> cds = ExecutarSQL(sql, VarArrayOf({Variant::FromDate(StartOfTheMonth(competencia)),
                                                                      Variant::FromDate(EndOfTheMonth(competencia))}));
  TField *codigoEscrit = cds->FieldByName("CodigoEscrit");
  TField *codigoCfg = cds->FieldByName("CodigoCfg");
  TField *codigoTabFeriado = cds->FieldByName("CodigoTabFeriado");
  TField *razaoSocial = cds->FieldByName("RazaoSocialCliente");
  TField *inscricao = cds->FieldByName("InscrFederal");
  std::vector<TField *> valores, codigos;
  for (size_t i = 0; i < retencoes.size(); ++i) {
    valores.push_back(cds->FieldByName("VALOR" + IntToStr(static_cast<int>(i))));
    codigos.push_back(cds->FieldByName(retencoes[i].codigo));
  }
  TField *configuracao[std::size(kConfiguracao)];
  for (size_t i = 0; i < std::size(kConfiguracao); ++i)
    configuracao[i] = cds->FieldByName(i == 0 ? "CodigoCfg" : kConfiguracao[i]);

  TnClientDataSet &dados = *dados_;
  TnClientDataSet &cfg = *configuracao_;
  auto adicionar = [&](int32_t codigo, double valor) {
    const int32_t escrit = codigoEscrit->AsInteger();
    if (cfg.IsEmpty() || cfg.Fields(0)->AsInteger() != escrit) {
      cfg.Append();
      for (size_t i = 0; i < std::size(kConfiguracao); ++i)
        cfg.Fields(static_cast<int>(i))->SetValue(configuracao[i]->Value());
      cfg.Post();
    }
    dados.Append();
    dados.Fields(cNome)->SetAsString(razaoSocial->AsString());
    dados.Fields(cInscricao)->SetAsString(inscricao->AsString());
    dados.Fields(cPeriodoApuracao)->SetAsDateTime(periodo);
    dados.Fields(cDataVcto)->SetAsDateTime(
        CalcularDataVencimento(codigoTabFeriado->AsInteger(), codigo, 0, periodo, false, 1));
    dados.Fields(cCodigoReceita)->SetAsString(PreencherEsquerda(IntToStr(codigo), 4, '0'));
    dados.Fields(cValor4)->SetAsInteger(codigo);
    dados.Fields(cValorPrincipal)->SetAsFloat(valor);
    dados.Fields(cCodigoEscrit)->SetAsInteger(escrit);
    dados.Post();
  };

  const size_t nSeparadas = separadas.size();
  for (cds->First(); !cds->Eof(); cds->Next()) {
    bool retido = false;
    for (TField *v : valores)
      retido = retido || v->AsFloat() > 0;
    if (!retido)
      continue; // an office with nothing withheld in the month
    const std::string escritorio = Escritorio(codigoEscrit->AsInteger());
    if (codigoCfg->IsNull()) {
      mensagem(escritorio + " sem configuração de impostos: as retenções de " + descricao +
               " dos seus clientes ficam sem DARF.");
      continue;
    }
    if (agrupada && codigos[nSeparadas]->AsInteger() != 0) {
      adicionar(codigos[nSeparadas]->AsInteger(), valores[nSeparadas]->AsFloat());
      continue;
    }
    for (size_t i = 0; i < nSeparadas; ++i) {
      if (valores[i]->AsFloat() <= 0)
        continue;
      if (codigos[i]->AsInteger() == 0)
        mensagem(escritorio + " sem código de imposto para " + separadas[i].imposto + ": as retenções de " +
                 separadas[i].imposto + " dos seus clientes ficam sem DARF.");
      else
        adicionar(codigos[i]->AsInteger(), valores[i]->AsFloat());
    }
  }
  DestruirSQL(cds);
  dados.First();
  cfg.First();

  if (dados.IsEmpty()) {
    mensagem(std::string("Nenhuma retenção de ") + descricao + " em " + FormatDateTime("mm/yyyy", competencia) +
             ": não há DARF a imprimir.");
    return false;
  }
  return true;
}

bool TnOrigemDarfPISCOFINSCSLL::Gerar() {
  static const TnRetencao separadas[] = {{"PIS", "sn.VALORPIS", "CodigoImpostoPIS"},
                                         {"COFINS", "sn.VALORCOFINS", "CodigoImpostoCOFINS"},
                                         {"CSLL", "sn.VALORCSLL", "CodigoImpostoCSLL"}};
  static const TnRetencao agrupada = {
      "PIS, COFINS e CSLL", "coalesce(sn.VALORPIS, 0) + coalesce(sn.VALORCOFINS, 0) + coalesce(sn.VALORCSLL, 0)",
      "CodigoImpostoPISCOFINSCSLL"};
  return Reunir("PIS, COFINS e CSLL", separadas, &agrupada);
}

bool TnOrigemDarfIRRF::Gerar() {
  static const TnRetencao irrf[] = {{"IRRF", "sn.VALORIRRF", "CodigoImpostoIRRF"}};
  return Reunir("IRRF", irrf, nullptr);
}

} // namespace nrw
