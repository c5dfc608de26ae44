#pragma once
// Billed services per month in columns: for each service billed in a period,
// one figure per calendar month (value billed, average value or quantity),
// six months to a printed line, then the column totals. All selected offices
// together under "Financeiro"; cancelled invoices do not count.
//
//   nTesORServicoNotaItemColunas.cpp           the run, the query and the month figures
//   nTesORServicoNotaItemColunasImpressao.cpp  the header lines, service lines and totals
//   nTesORServicoNotaItemColunasDialogo.cpp    the parameter dialog
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

// The month figures of one service, as the query's text; "0" for a month
// without a figure.
class TValoresCompet {
public:
  explicit TValoresCompet(int _Intervalo);
  // Stores the figure of month `_IndeceInclusao` (counted from 1), replacing
  // what was there.
  void Adicionar(const std::string &_Valor, int _IndeceInclusao);
  int Count() const { return static_cast<int>(Lista.size()); }
  // Entry `_Index` (counted from 0) as a number; a text that is no number gives 0.
  double PegarItem(int _Index) const;

  std::vector<std::string> Lista;
};

class TnTesORServicoNotaItemColunas : public TnrwBaseDll {
public:
  explicit TnTesORServicoNotaItemColunas(TnrwReport *_ARep);
  ~TnTesORServicoNotaItemColunas() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;

private:
  static constexpr int kPrimeiraColuna = 3, kUltimaColuna = 8;

  std::unique_ptr<TnClientDataSet> cdsEscritorio; // the period's services: the lines to print
  std::unique_ptr<TnClientDataSet> cdsServicos;   // the services query, period then month by month
  std::string FTitulosCabecalho[2];
  std::vector<TDateTime> FIntervaloDatas; // first day of each month; month i at i - 1
  TDateTime FDataInicial = 0, FDataFinal = 0;
  int32_t ixQCodigoServicoEscrit = 0, ixQDescrServicoEscrit = 0;
  int32_t FModelo = 1;
  int32_t FIntervalo = 0;

  // Run state: the month figures per trimmed service code (upper case), the
  // column totals, the value column and the kind of figure, the types text.
  std::unordered_map<std::string, std::unique_ptr<TValoresCompet>> FServicos;
  std::vector<double> FTotaisColunas;
  std::string FCampoValor;
  int32_t FListar = 1;
  std::string FTipos;

  // Run and query (.cpp)
  void Imprimir();
  void Liberar();
  void EscolherFigura();
  void IniciarIntervalo();
  void AbrirServicos();
  void AtualizarServicos();
  static std::string Chave(const std::string &codigo);

  // Printing (Impressao.cpp)
  void DepoisSecao(TObject *_ASender, int _ASection);
  void ImprimirTitulosColunas();
  void ImprimirServicos();
  void ImprimirTotais();
  std::string Figura(double valor) const;
  void Limpar(const char *prefixo);
};

} // namespace nrw
