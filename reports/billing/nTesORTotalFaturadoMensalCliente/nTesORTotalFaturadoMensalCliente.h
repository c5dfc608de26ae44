#pragma once
// Totals billed per client and month: for a period of at most 12 calendar
// months, what each client was billed, one column per month and a total; one
// line per service (analytic) or per client (synthetic), a total per client
// and a summary per service. Deductions count negative; cancelled invoices
// do not count.
//
//   nTesORTotalFaturadoMensalCliente.cpp           the run, the parameters and the query
//   nTesORTotalFaturadoMensalClienteColunas.cpp    month titles and the places of the columns
//   nTesORTotalFaturadoMensalClienteImpressao.cpp  lines, client totals and the summary
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Mapper.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

// One row of the billing query: a client's items of one service in one month
// (and one office with the office break, the only case the office members
// are bound).
struct TnMapperFaturamento : TObject {
  TField *CodigoCliente = nullptr;
  TField *NomeCliente = nullptr;
  TField *DataFaturamento = nullptr; // first day of the billing month
  TField *ValorTotalServNotaItem = nullptr;
  TField *CodigoServicoEscrit = nullptr;
  TField *DescrServicoEscrit = nullptr;
  TField *CodigoEscrit = nullptr;
  TField *NomeEscrit = nullptr;
  TField *InscFederalEscrit = nullptr;
  static MapperMembers<TnMapperFaturamento> Members() {
    return {{"CodigoCliente", &TnMapperFaturamento::CodigoCliente},
            {"NomeCliente", &TnMapperFaturamento::NomeCliente},
            {"DataFaturamento", &TnMapperFaturamento::DataFaturamento},
            {"ValorTotalServNotaItem", &TnMapperFaturamento::ValorTotalServNotaItem},
            {"CodigoServicoEscrit", &TnMapperFaturamento::CodigoServicoEscrit},
            {"DescrServicoEscrit", &TnMapperFaturamento::DescrServicoEscrit},
            {"CodigoEscrit", &TnMapperFaturamento::CodigoEscrit},
            {"NomeEscrit", &TnMapperFaturamento::NomeEscrit},
            {"InscFederalEscrit", &TnMapperFaturamento::InscFederalEscrit}};
  }
};

// One service of the run's summary.
struct TnMapperTotalServico : TObject {
  TField *Codigo = nullptr;
  TField *Descricao = nullptr;
  TField *Total = nullptr;
  static MapperMembers<TnMapperTotalServico> Members() {
    return {{"Codigo", &TnMapperTotalServico::Codigo},
            {"Descricao", &TnMapperTotalServico::Descricao},
            {"Total", &TnMapperTotalServico::Total}};
  }
};

class TnTesORTotalFaturadoMensalCliente : public TnrwBaseDll {
public:
  explicit TnTesORTotalFaturadoMensalCliente(TnrwReport *_ARep);
  ~TnTesORTotalFaturadoMensalCliente() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;

private:
  enum TnModeloImprimir : uint8_t { ipAnalitico = 0, ipSintetico = 1 };
  enum TnQuebraPag : uint8_t { qeEscritorio = 0, qeNenhum = 1 };
  static constexpr int kColunas = 12;

  std::unique_ptr<TnClientDataSet> FCdsTotalServico;
  std::unique_ptr<TnClientDataSet> FCdsFaturado;
  TnMapperFaturamento *FMapFaturamento = nullptr;
  TnMapperTotalServico *FMapTotalServ = nullptr;
  TDateTime FDataInicial = 0, FDataFinal = 0;
  int32_t FOldCodigoEscrit = 0;
  int32_t FQtdMesesSelecao = 0;
  TnModeloImprimir FModeloImprimir = ipAnalitico;
  TnQuebraPag FQuebraPag = qeEscritorio;
  std::string FCodigoEscrit, FCodigoCliente, FCodigoServicoEscrit, FTipoServicoEscrit;
  double FTotalPeriodoServico = 0;
  // Entry i - 1 belongs to month column i.
  std::vector<double> FTotaisCompetencia;

  // Run and query (.cpp)
  void Imprimir();
  void Liberar();
  void ValidarParametros();
  void AbrirFaturamento();
  void CriarTotalServico();
  void DefinirEscritorio();
  bool MudouEscritorio() const;

  // Columns (Colunas.cpp)
  // The month of column i (1 to 12): the start advanced by i - 1 months.
  TDateTime MesDaColuna(int i) const;
  void DefinirTitulosMeses();
  void PosicionarColunas();
  void AjustarColunas();
  void MoverColuna(int i, int left);

  // Printing (Impressao.cpp)
  void ZerarTotaisCompetencia();
  void ImprimirCliente();
  void ImprimirLinhaMeses();
  static std::string FormatarValor(double valor);
  void ImprimirTotalCliente();
  void LimparColunas();
  void SomarTotalServico();
  void ImprimirResumoServicos();
};

} // namespace nrw
