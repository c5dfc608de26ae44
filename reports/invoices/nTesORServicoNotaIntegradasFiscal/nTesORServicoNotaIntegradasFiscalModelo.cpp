// The model's own operations: the adjustments of an invoice, the office's
// total and the summaries.
#include "nTesORServicoNotaIntegradasFiscalModelo.h"

#include <vector>

namespace nrw {

// Maps each query column name to the mapper field pointer of the same name. Every column of the
// per-item row appears here exactly once.
MapperMembers<TMapperServicoNota> TMapperServicoNota::Members() {
  using M = TMapperServicoNota;
  return {{"CodigoEscrit", &M::CodigoEscrit},
          {"SerieNS", &M::SerieNS},
          {"NumeroNS", &M::NumeroNS},
          {"CodigoCliente", &M::CodigoCliente},
          {"DataEmissaoNS", &M::DataEmissaoNS},
          {"DataBaseNS", &M::DataBaseNS},
          {"VistaPrazo", &M::VistaPrazo},
          {"ValorBruto", &M::ValorBruto},
          {"ValorLiquido", &M::ValorLiquido},
          {"PeriodoNota", &M::PeriodoNota},
          {"ValorIRRF", &M::ValorIRRF},
          {"ValorCSLL", &M::ValorCSLL},
          {"ValorPIS", &M::ValorPIS},
          {"ValorCofins", &M::ValorCofins},
          {"ValorISS", &M::ValorISS},
          {"ValorINSS", &M::ValorINSS},
          {"ValorISSRetido", &M::ValorISSRetido},
          {"CodigoServicoEscrit", &M::CodigoServicoEscrit},
          {"CanceladaNS", &M::CanceladaNS},
          {"QtdadeServNotaItem", &M::QtdadeServNotaItem},
          {"ValorUnitServNotaItem", &M::ValorUnitServNotaItem},
          {"ValorTotalServNotaItem", &M::ValorTotalServNotaItem},
          {"DescrServicoEscrit", &M::DescrServicoEscrit},
          {"TipoServico", &M::TipoServico},
          {"RazaoSocialCliente", &M::RazaoSocialCliente},
          {"Nome", &M::Nome},
          {"DataVctoCR", &M::DataVctoCR},
          {"CodigoCaixaConta", &M::CodigoCaixaConta},
          {"DescrCaixaConta", &M::DescrCaixaConta},
          {"DescrPadraoServicos", &M::DescrPadraoServicos},
          {"DeduzirRessarcimentos", &M::DeduzirRessarcimentos},
          {"SomarDescontos", &M::SomarDescontos}};
}

namespace {

// Removes the items of one type, handing each to `tirar` first.
template <class F> void RemoverTipo(TRepServicoNotaItemArray &itens, int tipo, F tirar) {
  // std::erase_if keeps the remaining items in their original order. DiminuirDescontos relies on
  // that order when it takes the discount from the items one after another.
  std::erase_if(itens, [&](const std::unique_ptr<TRepServicoNotaItem> &item) {
    if (item->TipoServico != tipo)
      return false;
    // tirar runs before the item is destroyed, so the callback can still read its ValorTotal.
    tirar(*item);
    return true;
  });
}

} // namespace

void TRepServicoNota::DeduzirRessarcimentos() {
  // Example: a gross value of 1000 with one type-2 item of 150 ends at 850, and that item is
  // removed.
  RemoverTipo(ServicoNotaItemArray, 2, [this](const TRepServicoNotaItem &i) { ValorBruto -= i.ValorTotal; });
}

void TRepServicoNota::SomarTrocoCreditoMes() {
  // Example: a gross value of 1000 with one type -2 item of 50 becomes 1050, and the item is
  // removed.
  RemoverTipo(ServicoNotaItemArray, -2, [this](const TRepServicoNotaItem &i) { ValorBruto += i.ValorTotal; });
}

void TRepServicoNota::DiminuirDescontos(bool _ASomarTrocoCredito) {
  double desconto = 0;
  auto somar = [&desconto](const TRepServicoNotaItem &i) { desconto += i.ValorTotal; };
  RemoverTipo(ServicoNotaItemArray, -1, somar);
  // With true, the type -2 items are neither summed nor removed here. They are left for
  // SomarTrocoCreditoMes or remain among the items. ValorBruto is never changed in this method.
  if (!_ASomarTrocoCredito)
    RemoverTipo(ServicoNotaItemArray, -2, somar);

  // An item smaller than what is left of the discount goes; the first one
  // that is not absorbs the rest. Without a discount every item stays.
  auto &itens = ServicoNotaItemArray;
  // Example: a discount of 120 over items of 100 and 300. The first item is removed and 20 of the
  // discount is left; the second item drops to 280. An item equal to the remaining discount stays,
  // with a total of 0, because the test is strict.
  for (auto it = itens.begin(); it != itens.end() && desconto > 0;) {
    TRepServicoNotaItem &item = **it;
    if (item.ValorTotal < desconto) {
      desconto -= item.ValorTotal;
      it = itens.erase(it);
    } else {
      item.ValorTotal -= desconto;
      desconto = 0;
    }
  }
  // A quantity of 0 would divide by zero: its unit is its total.
  for (auto &item : itens)
    item->ValorUnit = item->Qtd != 0 ? item->ValorTotal / item->Qtd : item->ValorTotal;
}

// The item is built before the list is cleared. Its single total is the current ValorBruto,
// whatever the old items summed to.
void TRepServicoNota::UnificarItensNota(const std::string &_ADescricaoPadraoServicos) {
  auto item = std::make_unique<TRepServicoNotaItem>();
  item->CodigoServicoEscrit = 0;
  item->DescrServicoEscrit = _ADescricaoPadraoServicos;
  item->TipoServico = 1;
  item->Qtd = 1;
  item->ValorUnit = item->ValorTotal = ValorBruto;
  ServicoNotaItemArray.clear();
  ServicoNotaItemArray.push_back(std::move(item));
}

// An empty invoice list gives 0.
double TRepEscrit::CalcularValorTotal() const {
  double total = 0;
  for (const auto &nota : ServicoNotaArray)
    if (!nota->Cancelada)
      total += nota->ValorBruto;
  return total;
}

// The search is linear and returns the first match. The pointer stays owned by the array and stays
// valid while that element is kept, even if the vector grows.
TRepServicoResumo *
TRepResumoMovimentacaoServicos::PegarServicoResumoPorIdent(const std::string &_AIdentificador) const {
  for (const auto &linha : RepServicoResumoArray)
    if (linha->Identificador == _AIdentificador)
      return linha.get();
  return nullptr;
}

void TRepResumoMovimentacaoServicos::AddOuIncrementarServicoResumo(const std::string &_AIdentificador,
                                                                   const std::string &_ADescricao, double _AQtde,
                                                                   double _AValorTotal) {
  // Written as !(x > 0), so 0, negative values and NaN are all skipped. The quantity of a skipped
  // call is not counted either.
  if (!(_AValorTotal > 0))
    return;
  // Example: ("A", 2, 100) then ("A", 1, 50) leave one line "A" with Qtde 3 and ValorTotal 150.
  // The description of the second call is ignored.
  if (TRepServicoResumo *linha = PegarServicoResumoPorIdent(_AIdentificador)) {
    linha->Qtde += _AQtde;
    linha->ValorTotal += _AValorTotal;
    return;
  }
  RepServicoResumoArray.push_back(
      std::make_unique<TRepServicoResumo>(_AIdentificador, _ADescricao, _AQtde, _AValorTotal));
}

} // namespace nrw
