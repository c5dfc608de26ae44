// Parameters, the definition's rows built into offices, invoices and items in
// the order of the data set's index, and each invoice's adjustments.
#include "nTesORServicoNotaIntegradasFiscal.h"

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

TnTesORServicoNotaIntegradasFiscal::TnTesORServicoNotaIntegradasFiscal(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoNotaIntegradasFiscal::~TnTesORServicoNotaIntegradasFiscal() = default;

// The model and the summaries free themselves on every way out; the mapper
// and the page-header handler go here.
void TnTesORServicoNotaIntegradasFiscal::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] {
    FMapperServicoNota.reset();
    Report->SetOnAfterSection({});
  });
  CarregarParametros();
  const TRepEscritArray escritorios = CriarRepEscritArrayEAjustarItens();
  if (!escritorios.empty()) {
    Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoNotaIntegradasFiscal::CabecalhoPagina));
    ImprimirEscritorios(escritorios);
  }
}

// The dates are only checked: the definition's query applies them.
void TnTesORServicoNotaIntegradasFiscal::CarregarParametros() {
  FDataInicial = StrToDateTime(Trim(RepParam("pDataInicial")));
  FDataFinal = StrToDateTime(Trim(RepParam("pDataFinal")));
  FTipo = Trim(RepParam("pTipo"));
}

void TnTesORServicoNotaIntegradasFiscal::CarregarCdsServicoNota() {
  FCdsServicoNota = RepDataSet();
  if (!FCdsServicoNota)
    throw EInvalidCast("Invalid class typecast");
}

// Every column the model reads must come from the query: a missing one is
// named, as FieldByName names it.
void TnTesORServicoNotaIntegradasFiscal::CriarMapperServicoNota() {
  if (!FMapperServicoNota)
    FMapperServicoNota = std::make_unique<TMapperServicoNota>();
  MapearFields(FCdsServicoNota, *FMapperServicoNota);
  for (const auto &membro : TMapperServicoNota::Members())
    if (!((*FMapperServicoNota).*(membro.Field)))
      throw EDatabaseError(std::string("Field '") + membro.Name + "' not found");
}

// The index fields that come from the invoice or the client, then series and
// number: the rows of one invoice stay together, in the query's item order.
std::string TnTesORServicoNotaIntegradasFiscal::MontarOrderBySQL() const {
  const std::string sql = FCdsServicoNota->SQL();
  std::string ordem;
  for (const std::string &nome : StrToStrArray(FCdsServicoNota->IndexFieldNames(), ";")) {
    const std::string campo = Trim(nome);
    if (campo.empty())
      continue;
    const std::string coluna = UpperCase(PegarSqlCampoNomeCompl(sql, campo));
    if (coluna.rfind("S0_SERVICONOTA.", 0) == 0 || coluna.rfind("S0_CLIENTE.", 0) == 0)
      ordem += campo + ";";
  }
  return ordem + "SERIENS;NUMERONS";
}

TRepEscritArray TnTesORServicoNotaIntegradasFiscal::CriarRepEscritArray() {
  TRepEscritArray escritorios;
  CarregarCdsServicoNota();
  if (FCdsServicoNota->IsEmpty())
    return escritorios;
  try {
    FCdsServicoNota->SetIndexFieldNames(MontarOrderBySQL());
    CriarMapperServicoNota();
    LerLinhas(escritorios);
  } catch (...) {
    FCdsServicoNota->SetIndexFieldNames("");
    throw;
  }
  FCdsServicoNota->SetIndexFieldNames("");
  return escritorios;
}

// A change of office text starts an office; a change of number or series an
// invoice. A row without an item (an invoice without items) adds none.
void TnTesORServicoNotaIntegradasFiscal::LerLinhas(TRepEscritArray &escritorios) {
  const TMapperServicoNota &m = *FMapperServicoNota;
  TnClientDataSet &ds = *FCdsServicoNota;
  std::string escritAnterior = "0", numeroAnterior = "0", serieAnterior;
  TRepEscrit *escrit = nullptr;
  TRepServicoNota *nota = nullptr;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const std::string codigoEscrit = m.CodigoEscrit->AsString();
    if (codigoEscrit != escritAnterior || !escrit) {
      auto novo = std::make_unique<TRepEscrit>();
      novo->CodigoEscrit = m.CodigoEscrit->AsInteger();
      novo->NomeEscrit = m.Nome->AsString();
      novo->DeduzirRessarcimentos = StrToIntDef(m.DeduzirRessarcimentos->AsString(), 0) == 1;
      novo->SomarTrocoCreditoMes = StrToIntDef(m.SomarDescontos->AsString(), 0) == 1;
      novo->DescricaoPadraoServicos = Trim(m.DescrPadraoServicos->AsString());
      escrit = novo.get();
      escritorios.push_back(std::move(novo));
      escritAnterior = codigoEscrit;
      numeroAnterior = "0";
      serieAnterior.clear();
      nota = nullptr;
    }
    const std::string numero = m.NumeroNS->AsString(), serie = m.SerieNS->AsString();
    if (numero != numeroAnterior || serie != serieAnterior || !nota) {
      auto nova = std::make_unique<TRepServicoNota>();
      nova->NumeroNS = m.NumeroNS->AsInteger();
      nova->SerieNS = serie;
      nova->CodigoCliente = m.CodigoCliente->AsInteger();
      nova->RazaoSocialCliente = m.RazaoSocialCliente->AsString();
      nova->DataEmissao = m.DataEmissaoNS->AsDateTime();
      nova->DataVcto = m.VistaPrazo->AsInteger() == 1 ? nova->DataEmissao : m.DataVctoCR->AsDateTime();
      nova->PeriodoNota = m.PeriodoNota->AsString();
      nova->DescrCaixaConta = m.DescrCaixaConta->AsString();
      nova->ValorLiquido = m.ValorLiquido->AsFloat();
      nova->ValorBruto = m.ValorBruto->AsFloat();
      nova->ValorIRRF = m.ValorIRRF->AsFloat();
      nova->ValorCSLL = m.ValorCSLL->AsFloat();
      nova->ValorPIS = m.ValorPIS->AsFloat();
      nova->ValorCofins = m.ValorCofins->AsFloat();
      nova->ValorISS = m.ValorISS->AsFloat();
      nova->ValorINSS = m.ValorINSS->AsFloat();
      nova->ValorISSRetido = m.ValorISSRetido->AsFloat();
      nota = nova.get();
      escrit->ServicoNotaArray.push_back(std::move(nova));
      numeroAnterior = numero;
      serieAnterior = serie;
    }
    if (m.CanceladaNS->AsInteger() != 0) {
      nota->Cancelada = true;
      continue;
    }
    nota->Cancelada = false;
    if (m.CodigoServicoEscrit->IsNull())
      continue;
    auto item = std::make_unique<TRepServicoNotaItem>();
    item->CodigoServicoEscrit = m.CodigoServicoEscrit->AsInteger();
    item->DescrServicoEscrit = m.DescrServicoEscrit->AsString();
    item->TipoServico = m.TipoServico->AsInteger();
    item->Qtd = m.QtdadeServNotaItem->AsFloat();
    item->ValorUnit = m.ValorUnitServNotaItem->AsFloat();
    item->ValorTotal = m.ValorTotalServNotaItem->AsFloat();
    nota->ServicoNotaItemArray.push_back(std::move(item));
  }
}

TRepEscritArray TnTesORServicoNotaIntegradasFiscal::CriarRepEscritArrayEAjustarItens() {
  TRepEscritArray escritorios = CriarRepEscritArray();
  for (const auto &escrit : escritorios)
    for (const auto &nota : escrit->ServicoNotaArray) {
      if (escrit->DeduzirRessarcimentos)
        nota->DeduzirRessarcimentos();
      if (escrit->SomarTrocoCreditoMes)
        nota->SomarTrocoCreditoMes();
      nota->DiminuirDescontos(escrit->SomarTrocoCreditoMes);
      if (!escrit->DescricaoPadraoServicos.empty())
        nota->UnificarItensNota(escrit->DescricaoPadraoServicos);
    }
  return escritorios;
}

} // namespace nrw

using nrw::TnTesORServicoNotaIntegradasFiscal;
NRW_REGISTER_REPORT(TnTesORServicoNotaIntegradasFiscal)
