#pragma once
// Receipts of a period: every receipt of a receivable and every cash invoice
// of the period, one line each in date order, with what was open before the
// receipt, what it settled and what stays open; day totals and a grand total
// (per office, or one for the whole run). An optional service filter keeps
// the invoices with the listed services and prorates each receipt to their
// share.
//
//   nTesORContaRecebida.cpp        the run, its parameters and statements
//   nTesORContaRecebidaLinhas.cpp  the amounts of a line, the lines and totals
//   nTesORContaRecebidaMappers.h   the row mappers of its statements
#include <array>
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "nTesORContaRecebidaMappers.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnTesORContaRecebida : public TnrwBaseDll {
public:
  explicit TnTesORContaRecebida(TnrwReport *_ARep);
  // Frees the table of counted documents, which outlives each run.
  ~TnTesORContaRecebida() override;

  static std::string Versao() { return "[versao: 1.1.39.0]"; }

  void ImprimirInterno() override;

private:
  using TDataSetPtr = std::unique_ptr<TnClientDataSet>;

  // The amounts of a line, in the order of the totals (R1 to R9).
  enum TnValor {
    vRecebido,
    vSaldo,
    vMultaJuro,
    vDesconto,
    vTarifa,
    vDevolver,
    vRecebidoMultaJuro,
    vAberto,
    vRetido,
    vQuantidade
  };
  using TnValores = std::array<double, vQuantidade>;

  std::string FInclusServicoEscrit;
  std::string FFormaPagamento;
  // Documents already counted in the grand total (office, document).
  TDataSetPtr FCdsDoc;
  TDataSetPtr FCurConta;
  TDataSetPtr FCdsDiminuiRecebidas;
  TDataSetPtr FCdsImpostoRetido;
  TnMapperServicoNota *FMapServicoNotas = nullptr;
  TnMapperContas *FMapRecebimento = nullptr;

  std::string FMascara;
  TnValores FTotalDia{};
  TnValores FTotalGeral{};

  // --- run and statements (nTesORContaRecebida.cpp) ---
  void PrepararCdsDoc();
  void LerFormas();
  std::string FiltroEscritorioCliente(const std::string &aliasEscrit, const std::string &aliasCliente);
  std::string FiltroCaixaConta(const std::string &alias);
  std::string FiltroServico();
  std::string SqlContasRecebidas();
  std::string SqlNotasAVista();
  std::string SqlPrincipal();
  std::string OrdemRelatorio();
  std::string SqlServicosNota();
  TDataSetPtr AbrirServicosNota();
  TDataSetPtr AbrirRecebimentos();
  TDataSetPtr AbrirImpostoRetido();
  std::string DescricaoCaixaConta();
  std::string TituloEscritorio();
  double SomaRecebidoAnterior(int escritorio, int seq, const std::string &documento, TDateTime data);
  double ImpostoRetidoDocumento();
  void Liberar(TDataSetPtr &servicosNota);

  // --- lines and totals (nTesORContaRecebidaLinhas.cpp) ---
  static bool SomenteTarifa(const TnValores &v) { return v[vRecebido] == 0 && v[vTarifa] > 0; }
  void ImprimirRecebimentos(TnClientDataSet *servicosNota);
  // The amounts of the current row; false when the service filter leaves it out.
  bool ValoresLinha(TnClientDataSet *servicosNota, TnValores &v);
  bool ValoresServico(TnClientDataSet &servicosNota, TnValores &v);
  void ImprimirLinha(const TnValores &v);
  void ImprimirTotal(const std::string &descricao, TnValores &total);
  void ImprimirTotalGeral();
};

} // namespace nrw
