#pragma once
// Receivables summary around a base date: the balance still pending, what was
// billed and what was received (with fines, interest, discounts, tariffs and
// credits), for all offices together or one office per page; a monthly and a
// three-month layout, the latter followed by the clients who entered and left
// in the month before.
//
//   nTesORDemonstContasReceb.cpp          run, parameters, month bounds
//   nTesORDemonstContasRecebDados.cpp     the three statements and their merge
//   nTesORDemonstContasRecebImpressao.cpp the monthly and three-month layouts
#include <memory>
#include <string>

#include "calc/DeterminarPeriodosAnuais.h"
#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

namespace nrw {

class TnTesORDemonstContasReceb : public TnrwBaseDll {
public:
  explicit TnTesORDemonstContasReceb(TnrwReport *_ARep);
  ~TnTesORDemonstContasReceb() override;

  static std::string Versao() { return "[versao: 1.1.71.0]"; }

  void ImprimirInterno() override;

private:
  using TDataSetPtr = std::unique_ptr<TnClientDataSet>;

  std::unique_ptr<TnDeterminarPeriodosAnuais> FPeriodoDatas;
  TDataSetPtr curClientesEntraSai;
  TDataSetPtr cdsDados;
  TDateTime FDataBaseAnt2Mes = 0;
  TDateTime FDataBaseAnt1Mes = 0;
  TDateTime FDataBase = 0;
  TDateTime FDataIniProxMes = 0;
  TDateTime FDataFimProxMes = 0;
  bool FClientesBaixados = false;
  bool FEHDemonstrMensal = false;
  bool FQuebraEscrit = false;
  int ixCodigoEscrit = -1, ixSaldoPendente = 0, ixFaturamento = 0, ixFatAVista = 0, ixFatAPrazo = 0, ixRecebimentos = 0,
      ixMulta = 0, ixJuro = 0, ixDesconto = 0, ixTarifa = 0, ixCredito = 0;
  Variant FNome;

  // The statement results of blocks A (pending), B (billing) and C (receipts).
  TDataSetPtr curPendente;
  TDataSetPtr curFaturamento;
  TDataSetPtr curRecebimentos;
  // Office conditions (" " when every office is read): the general one on
  // "CodigoEscrit", rewritten onto each block's column, and the one of the
  // receipt parts of block A on "cri.CodigoEscrit".
  std::string FFiltroEscrit;
  std::string FFiltroEscritCri;
  // "and sc.DataBaixaCliente is null " unless ended contracts count too.
  std::string FFiltroContrato;

  // --- run, parameters, month bounds (nTesORDemonstContasReceb.cpp) ---
  void LerParametros();
  void CalcularPeriodos();
  void LiberarDados();
  // The pending date of block A: the end of the base month, or the end of the
  // month two months before in the three-month layout.
  TDateTime DataPendente() const;

  // --- statements and merge (nTesORDemonstContasRecebDados.cpp) ---
  std::string FiltroEscrit(const std::string &coluna) const;
  std::string SqlPendente() const;
  std::string SqlFaturamento() const;
  std::string SqlRecebimentos() const;
  void CriarDados();
  void AbrirBlocos();
  void MesclarBlocos();
  void MesclarPendente();
  void MesclarFaturamento();
  void MesclarRecebimentos();
  // Edits the row of `codigoEscrit` (appending it when missing), or the only
  // row without the office break.
  void EditarLinha(int codigoEscrit);

  // --- the two layouts (nTesORDemonstContasRecebImpressao.cpp) ---
  void ImprimirMensal();
  void ImprimirTrimestral();
  // Per row of cdsDados: the office caption, section 8, the layout's values,
  // section 9, progress, the clients entering and leaving when asked; each
  // office after the first on a new page numbered from 1.
  void ImprimirResumos(void (TnTesORDemonstContasReceb::*valores)(), bool clientes);
  void ValoresMensal();
  void ValoresTrimestral();
  void ImprimirLegendaEscritorio();
  void ImprimirClientesEntraSai();
  void AbrirClientesEntraSai(int codigoEscrit);
  double Valor(int ix) const;
  void SetValor(const std::string &variavel, double valor);
};

} // namespace nrw
