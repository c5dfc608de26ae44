#pragma once
// Services received: what came in during a period per service billed. Each
// invoice item takes its part of what its invoice received (term invoices by
// the date of each receipt, cash invoices by their issue date with the value
// of their settlement) and its part of the taxes withheld at settlement.
// Per service with each service's share in per cent (optionally one block per
// office), or per client with client totals and a grand total. Services whose
// type is below 1 are deductions: in parentheses and subtracted.
//
//   nTesORServicoRecebido.cpp             the run, the parameters and the query
//   nTesORServicoRecebidoAgrupamento.cpp  proration and grouping in memory
//   nTesORServicoRecebidoImpressao.cpp    lines, percentages and totals
//   nTesORServicoRecebidoSql.h            the settlement sub-select by dialect
#include <cstdint>
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Mapper.h"
#include "engine/BaseDll.h"
#include "engine/Helpers.h"
#include "rtl/DateTime.h"

namespace nrw {

// One row of the result: a service (and office, client). Members whose
// column the layout leaves out stay nullptr.
struct TnMapperRctoTotal : TObject {
  TField *CodigoServicoEscrit = nullptr;
  TField *TotalQtdade = nullptr;
  TField *TotalRecebidoServico = nullptr;
  TField *DescrServicoEscrit = nullptr;
  TField *CodigoCaixaPlano = nullptr;
  TField *TipoServico = nullptr;
  TField *CodigoEscrit = nullptr;
  TField *NomeEscrit = nullptr;
  TField *InscFederal = nullptr;
  TField *CodigoCliente = nullptr;
  TField *NomeCliente = nullptr;
  TField *StatusCR = nullptr;
  TField *ValorLiquido = nullptr;
  TField *ValorTotalServNotaItem = nullptr;
  TField *ValorRetido = nullptr;
  static MapperMembers<TnMapperRctoTotal> Members() {
    return {{"CodigoServicoEscrit", &TnMapperRctoTotal::CodigoServicoEscrit},
            {"TotalQtdade", &TnMapperRctoTotal::TotalQtdade},
            {"TotalRecebidoServico", &TnMapperRctoTotal::TotalRecebidoServico},
            {"DescrServicoEscrit", &TnMapperRctoTotal::DescrServicoEscrit},
            {"CodigoCaixaPlano", &TnMapperRctoTotal::CodigoCaixaPlano},
            {"TipoServico", &TnMapperRctoTotal::TipoServico},
            {"CodigoEscrit", &TnMapperRctoTotal::CodigoEscrit},
            {"NomeEscrit", &TnMapperRctoTotal::NomeEscrit},
            {"InscFederal", &TnMapperRctoTotal::InscFederal},
            {"CodigoCliente", &TnMapperRctoTotal::CodigoCliente},
            {"NomeCliente", &TnMapperRctoTotal::NomeCliente},
            {"StatusCR", &TnMapperRctoTotal::StatusCR},
            {"ValorLiquido", &TnMapperRctoTotal::ValorLiquido},
            {"ValorTotalServNotaItem", &TnMapperRctoTotal::ValorTotalServNotaItem},
            {"ValorRetido", &TnMapperRctoTotal::ValorRetido}};
  }
};

// One row of the query: an invoice item with one receipt of its receivables
// (or with its cash invoice's settlement). The office code is the base's
// member: the query always selects it.
struct TnMapperRctoDetalhado : TnMapperRctoTotal {
  TField *SerieNS = nullptr;
  TField *NumeroNS = nullptr;
  TField *SeqCR = nullptr;
  TField *NumeroDctoCR = nullptr; // the receipt's document; empty for a cash invoice
  TField *TotalServicoNota = nullptr;
  static MapperMembers<TnMapperRctoDetalhado> Members() {
    MapperMembers<TnMapperRctoDetalhado> m;
    for (const MapperMember<TnMapperRctoTotal> &b : TnMapperRctoTotal::Members())
      m.push_back({b.Name, b.Field});
    m.push_back({"SerieNS", &TnMapperRctoDetalhado::SerieNS});
    m.push_back({"NumeroNS", &TnMapperRctoDetalhado::NumeroNS});
    m.push_back({"SeqCR", &TnMapperRctoDetalhado::SeqCR});
    m.push_back({"NumeroDctoCR", &TnMapperRctoDetalhado::NumeroDctoCR});
    m.push_back({"TotalServicoNota", &TnMapperRctoDetalhado::TotalServicoNota});
    return m;
  }
};

class TnTesORServicoRecebido : public TnrwBaseDll {
public:
  explicit TnTesORServicoRecebido(TnrwReport *_ARep);
  ~TnTesORServicoRecebido() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  TIntArray CriarListaSectionsParaZebrar() override { return {8, 9}; }
  void ImprimirInterno() override;

private:
  // Order of the services within a block; any other value adds none.
  enum TnOrdenar : int32_t { orCodServ = 0, orDescrServ = 1, orCodConta = 2 };

  std::unique_ptr<TnClientDataSet> FCdsClone;
  std::unique_ptr<TnClientDataSet> FCdsRecebimento;
  double FTotalPercentRecebido = 0;
  double FTotalRecebido = 0;
  std::string FCodigoEscritStr, FCodigoClienteStr, FCodigoServStr, FCodigoContaStr;
  bool FExibirCliente = false;
  bool FQuebraEscrit = false;
  TDateTime FDataInicial = 0, FDataFinal = 0;
  int32_t FOldCodigoEscrit = 0, FOldCodigoCliente = 0;
  TnOrdenar FOrdenar = orCodServ;
  TnMapperRctoTotal *FMapRecebimento = nullptr;
  std::unique_ptr<TnFraProgresso> FProgresso;
  double FValorRetidoServico = 0;
  double FTotalRetido = 0;
  double FTotalGeralRetido = 0;
  double FTotalGeralCliente = 0;
  double FTotalRecebidoServico = 0;

  // Run and query (.cpp)
  void Liberar();
  void Imprimir();
  void CarregarParametros();
  std::string TituloPercentual() const;
  void CarregarRecebimentos();
  std::string SqlRecebimentos() const;
  std::string CamposEscritorio() const;
  std::string CamposCliente() const;
  void CriarRecebimento();
  void ClonarRecebimento();

  // Proration and grouping (Agrupamento.cpp)
  void AplicarRetidoRecebimentos(TnClientDataSet &rctos, const TnMapperRctoDetalhado &m) const;
  static void RatearRetido(TnClientDataSet &rctos, const TnMapperRctoDetalhado &m);
  bool Selecionado(const TnMapperRctoDetalhado &m) const;
  void AgruparPorServico(TnClientDataSet &rctos, const TnMapperRctoDetalhado &m);
  void AgruparPorCliente(TnClientDataSet &rctos, const TnMapperRctoDetalhado &m);
  std::string OrdemRecebimento() const;

  // Printing (Impressao.cpp)
  void ImprimirEscritorio();
  void ImprimirCabecalhoCliente();
  void ImprimirServico();
  void SomarTotais();
  bool UltimoDoGrupo();
  void GuardarChaves();
  void VerificarTotalCliente();
  void VerificarQuebraEscritorio();
  void ImprimirTotalGrupo();
  void ImprimirTotalGeral();
  bool Deducao() const;
  bool InicioDoGrupo() const;
};

} // namespace nrw
