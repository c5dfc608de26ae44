// Proration of the withheld values and the grouping of the query rows into
// the result, per service or per client.
#include <algorithm>
#include <string>
#include <vector>

#include "data/Inclusion.h"
#include "nTesORServicoRecebido.h"
#include "rtl/Rtl.h"
#include "suite/Rateio.h"
#include "suite/RetidoRecebimentos.h"

namespace nrw {

namespace {

// The item's part of what its invoice received. An invoice without a net
// value has nothing to share out: its items' part is 0.
double ParteRecebida(double recebido, double liquido, double item) {
  return liquido == 0 ? 0 : recebido / liquido * item;
}

void Somar(TField *campo, double valor) { campo->SetAsFloat(campo->AsFloat() + valor); }

} // namespace

// A receipt's withheld value: its share of what the settlements it belongs
// to withheld (each settlement's total shared among its receipts, of the
// period or not).
void TnTesORServicoRecebido::AplicarRetidoRecebimentos(TnClientDataSet &rctos, const TnMapperRctoDetalhado &m) const {
  const std::unique_ptr<TnClientDataSet> retidos = RetidoDosRecebimentos(FCodigoEscritStr, FDataInicial, FDataFinal);
  if (retidos->IsEmpty())
    return;
  TField *valor = retidos->FieldByName("VALORRETIDO");
  for (rctos.First(); !rctos.Eof(); rctos.Next()) {
    if (m.NumeroDctoCR->IsNull() ||
        !retidos->FindKey({m.CodigoEscrit->Value(), m.NumeroDctoCR->Value(), m.SeqCR->Value()}))
      continue;
    rctos.Edit();
    m.ValorRetido->SetAsFloat(m.ValorRetido->AsFloat() + valor->AsFloat());
    rctos.Post();
  }
}

// A receipt's withheld value (or a cash invoice's) shared among its
// invoice's items by what the taxes were worked out on: a billing item's
// value counts for it, a deduction's against it, a reimbursement takes no
// share. The report subtracts a deduction's share, so it keeps the opposite
// of its part: 5,00 withheld over billing of 110,00 and a discount of 10,00
// are 5,50 and 0,50, 5,00 in all. The shares, deductions subtracted, add up
// to the receipt's withholding to the cent (Repartir; on a tie the lower
// service code first). An invoice whose billing does not outweigh its
// deductions shares by its billing alone; one without billing, in equal parts.
void TnTesORServicoRecebido::RatearRetido(TnClientDataSet &rctos, const TnMapperRctoDetalhado &m) {
  struct Item {
    TBookmark marca;
    int tipo;
    double valor;
  };
  struct Recebimento {
    int32_t escrit = 0, numero = 0, seq = 0;
    std::string serie, documento;
    bool semDocumento = true, semSeq = true;
    bool operator==(const Recebimento &) const = default;
  };
  auto recebimento = [&m] {
    Recebimento r;
    r.escrit = m.CodigoEscrit->AsInteger();
    r.serie = m.SerieNS->AsString();
    r.numero = m.NumeroNS->AsInteger();
    r.semDocumento = m.NumeroDctoCR->IsNull();
    r.documento = m.NumeroDctoCR->AsString();
    r.semSeq = m.SeqCR->IsNull();
    r.seq = m.SeqCR->AsInteger();
    return r;
  };

  struct Parte {
    TBookmark marca;
    double retido;
  };
  std::vector<Parte> partes;
  std::vector<Item> itens;
  std::vector<double> pesos;
  double retido = 0;
  auto repartir = [&] {
    double soma = 0;
    pesos.clear();
    for (const Item &i : itens) {
      pesos.push_back(i.tipo == 1 ? i.valor : i.tipo < 0 ? -i.valor : 0);
      soma += pesos.back();
    }
    if (RoundValor(soma, 2) <= 0) {
      soma = 0;
      for (size_t k = 0; k < itens.size(); ++k) {
        pesos[k] = itens[k].tipo == 1 ? itens[k].valor : 0;
        soma += pesos[k];
      }
      if (RoundValor(soma, 2) <= 0)
        std::fill(pesos.begin(), pesos.end(), 0.0);
    }
    const std::vector<double> retidos = Repartir(retido, pesos);
    for (size_t k = 0; k < itens.size(); ++k)
      partes.push_back({itens[k].marca, itens[k].tipo < 1 ? 0.0 - retidos[k] : retidos[k]});
    itens.clear();
  };

  // A receipt's rows (a cash invoice's) follow one another, by service.
  const std::string indice = rctos.IndexFieldNames();
  rctos.SetIndexFieldNames("CODIGOESCRIT;SERIENS;NUMERONS;NUMERODCTOCR;SEQCR;CODIGOSERVICOESCRIT");
  Recebimento atual;
  for (rctos.First(); !rctos.Eof(); rctos.Next()) {
    if (m.ValorRetido->IsNull())
      continue;
    Recebimento r = recebimento();
    if (!itens.empty() && !(r == atual))
      repartir();
    if (itens.empty()) {
      atual = std::move(r);
      retido = m.ValorRetido->AsFloat();
    }
    itens.push_back({rctos.GetBookmark(), m.TipoServico->AsInteger(), m.ValorTotalServNotaItem->AsFloat()});
  }
  if (!itens.empty())
    repartir();
  for (const Parte &p : partes) {
    rctos.GotoBookmark(p.marca);
    rctos.Edit();
    m.ValorRetido->SetAsFloat(p.retido);
    rctos.Post();
  }
  rctos.SetIndexFieldNames(indice);
}

// A row of a listed service (of a listed account): the lists select after
// the withholding was shared over every item of the invoice, so that a
// filter never changes a service's share.
bool TnTesORServicoRecebido::Selecionado(const TnMapperRctoDetalhado &m) const {
  if (!FCodigoServStr.empty() && !CheckInInclusion(m.CodigoServicoEscrit->AsInteger(), FCodigoServStr))
    return false;
  return FCodigoContaStr.empty() ||
         (!m.CodigoCaixaPlano->IsNull() && CheckInInclusion(m.CodigoCaixaPlano->AsInteger(), FCodigoContaStr));
}

// One row per service (and office). What a service received is the sum of
// each row's own part (received ÷ net × item): the ratio of sums taken over
// different invoices would mix one invoice's receipts with another's items.
void TnTesORServicoRecebido::AgruparPorServico(TnClientDataSet &rctos, const TnMapperRctoDetalhado &m) {
  TnClientDataSet &rcto = *FCdsRecebimento;
  const TnMapperRctoTotal &r = *FMapRecebimento;
  rcto.SetIndexFieldNames(FQuebraEscrit ? "CodigoServicoEscrit;CodigoEscrit" : "CodigoServicoEscrit");
  std::vector<Variant> chave;
  for (rctos.First(); !rctos.Eof(); rctos.Next()) {
    if (!Selecionado(m))
      continue;
    chave.assign({m.CodigoServicoEscrit->Value()});
    if (FQuebraEscrit)
      chave.push_back(m.CodigoEscrit->Value());
    if (rcto.FindKey(chave)) {
      rcto.Edit();
    } else {
      rcto.Append();
      r.CodigoServicoEscrit->SetValue(m.CodigoServicoEscrit->Value());
      r.StatusCR->SetValue(m.StatusCR->Value());
      r.CodigoCaixaPlano->SetValue(m.CodigoCaixaPlano->Value());
      r.TipoServico->SetValue(m.TipoServico->Value());
      r.DescrServicoEscrit->SetValue(m.DescrServicoEscrit->Value());
      if (FQuebraEscrit) {
        r.CodigoEscrit->SetValue(m.CodigoEscrit->Value());
        r.NomeEscrit->SetValue(m.NomeEscrit->Value());
        r.InscFederal->SetValue(m.InscFederal->Value());
      }
      r.ValorLiquido->SetAsFloat(0);
      r.ValorTotalServNotaItem->SetAsFloat(0);
    }
    const double liquido = m.ValorLiquido->AsFloat();
    const double item = m.ValorTotalServNotaItem->AsFloat();
    Somar(r.ValorTotalServNotaItem, item);
    Somar(r.ValorLiquido, liquido);
    Somar(r.TotalQtdade, m.TotalQtdade->AsFloat());
    Somar(r.TotalRecebidoServico, ParteRecebida(m.TotalRecebidoServico->AsFloat(), liquido, item));
    Somar(r.ValorRetido, m.ValorRetido->AsFloat());
    rcto.Post();
  }
}

// One row per service, client (and office) and also per status, invoice
// net value, item value, account and type: rows merge only when all agree,
// so each row keeps the net and item values its received part is taken from.
void TnTesORServicoRecebido::AgruparPorCliente(TnClientDataSet &rctos, const TnMapperRctoDetalhado &m) {
  TnClientDataSet &rcto = *FCdsRecebimento;
  const TnMapperRctoTotal &r = *FMapRecebimento;
  std::string indice = "CodigoServicoEscrit;StatusCR;ValorLiquido;ValorTotalServNotaItem;CodigoCaixaPlano;TipoServico";
  std::vector<std::pair<TField *, TField *>> chaves = {{m.CodigoServicoEscrit, r.CodigoServicoEscrit},
                                                       {m.StatusCR, r.StatusCR},
                                                       {m.ValorLiquido, r.ValorLiquido},
                                                       {m.ValorTotalServNotaItem, r.ValorTotalServNotaItem},
                                                       {m.CodigoCaixaPlano, r.CodigoCaixaPlano},
                                                       {m.TipoServico, r.TipoServico}};
  if (FQuebraEscrit) {
    indice += ";CodigoEscrit";
    chaves.push_back({m.CodigoEscrit, r.CodigoEscrit});
  }
  indice += ";CodigoCliente";
  chaves.push_back({m.CodigoCliente, r.CodigoCliente});
  rcto.SetIndexFieldNames(indice);

  auto CopiarChave = [&] {
    for (const auto &[origem, destino] : chaves)
      destino->SetValue(origem->Value());
  };
  std::vector<Variant> chave;
  for (rctos.First(); !rctos.Eof(); rctos.Next()) {
    if (!Selecionado(m))
      continue;
    chave.clear();
    for (const auto &c : chaves)
      chave.push_back(c.first->Value());
    if (rcto.FindKey(chave)) {
      rcto.Edit();
    } else {
      rcto.Append();
      CopiarChave();
      r.DescrServicoEscrit->SetValue(m.DescrServicoEscrit->Value());
      if (FQuebraEscrit) {
        r.NomeEscrit->SetValue(m.NomeEscrit->Value());
        r.InscFederal->SetValue(m.InscFederal->Value());
      }
      r.NomeCliente->SetValue(m.NomeCliente->Value());
    }
    Somar(r.TotalQtdade, m.TotalQtdade->AsFloat());
    Somar(r.TotalRecebidoServico, m.TotalRecebidoServico->AsFloat());
    Somar(r.ValorRetido, m.ValorRetido->AsFloat());
    rcto.Post();
  }
}

std::string TnTesORServicoRecebido::OrdemRecebimento() const {
  std::string ordem;
  if (FQuebraEscrit)
    ordem = "CODIGOESCRIT";
  if (FExibirCliente)
    ordem += std::string(ordem.empty() ? "" : ";") + "CODIGOCLIENTE";
  const char *servico = FOrdenar == orCodServ     ? "CODIGOSERVICOESCRIT"
                        : FOrdenar == orDescrServ ? "DESCRSERVICOESCRIT"
                        : FOrdenar == orCodConta  ? "CODIGOCAIXAPLANO"
                                                  : nullptr;
  if (servico)
    ordem += std::string(ordem.empty() ? "" : ";") + servico;
  return ordem;
}

} // namespace nrw
