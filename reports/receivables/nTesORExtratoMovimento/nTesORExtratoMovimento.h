#pragma once
// Client account statement: per client, the balance owed at the start of the
// period, every movement of the period in date order with the running
// balance, and per office (with the office break) the office total.
//
//   nTesORExtratoMovimento.cpp          the run, parameters, statements, office loop
//   nTesORExtratoMovimentoLinhas.cpp    the statement lines
//   nTesORExtratoMovimentoImpressao.cpp balances and printing
//   nTesORExtratoMovimentoMappers.h     the row mappers of its statements
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "engine/ParamRef.h"
#include "nTesORExtratoMovimentoMappers.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnTesORExtratoMovimento : public TnrwBaseDll {
public:
  explicit TnTesORExtratoMovimento(TnrwReport *_ARep);
  ~TnTesORExtratoMovimento() override;

  static std::string Versao() { return "[versao: 1.1.3.0]"; }

  void ImprimirInterno() override;

private:
  using TDataSetPtr = std::unique_ptr<TnClientDataSet>;

  // Removes a range on every way out of a step.
  struct SemRange {
    TnClientDataSet *ds;
    ~SemRange() { ds->CancelRange(); }
  };

  TDataSetPtr curContaReceberSaldoAnt;
  TDataSetPtr curContaReceber;
  TDataSetPtr curEscrit;
  TDataSetPtr curClientes;
  TDataSetPtr cdsDados;
  TDataSetPtr cdsContaRecebidaSaldoAnt;
  TDataSetPtr cdsNotaFiscalSaldoAnt;
  TDataSetPtr cdsContaRecebida;
  TDataSetPtr cdsNotaFiscal;
  TDateTime FDataInicial = 0;
  TDateTime FDataFinal = 0;
  std::string FMascara;
  int FModelo = 1;
  int FQuebra = 1;
  bool FTemLctoEscritAtual = false;
  double FTotalEscritAtual = 0;
  double ASaldoAtual = 0;
  std::string FInclusionCliente;
  TnMapperCliente *FCliente = nullptr;
  TnMapperDados *FDados = nullptr;
  TnMapperEscritorio *FEscritorio = nullptr;
  TnMapperContaRecebida *FRecebimento = nullptr;
  TnMapperContaRecebida *FSaldoRecebimento = nullptr;
  TnMapperNotaFiscal *FNotaFiscal = nullptr;
  TnMapperNotaFiscal *FSaldoNotaFiscal = nullptr;
  TnMapperContaReceber *FSaldoContaReceber = nullptr;
  TnMapperContaReceber *FContaReceber = nullptr;

  // Residue groups: for every line appended by the current block, in the
  // order appended, the invoice line it scales (Empty for lines kept whole).
  // Lines of one invoice line across its installments share the text.
  std::vector<Variant> FGrupoLinhas;
  std::string FGrupoAtual;

  // The client of the line added last, with the name its lines carry:
  // lines come in runs of one client.
  int FClienteLinha = 0;
  bool FClienteLinhaValido = false;
  Variant FNomeClienteLinha;

  // Report variables written per line.
  TnParamRef FVarSaldoAnterior{"pSaldoAnterior"}, FVarSaldoAtual{"pSaldoAtual"}, FVarParent{"pParent"},
      FVarData{"pData"}, FVarHistorico{"pHistorico"}, FVarNumeroDocumento{"pNumeroDocumento"},
      FVarValorDebito{"pValorDebito"}, FVarValorCredito{"pValorCredito"};
  // The balance the line before left (set at each line), which the client's
  // heading carries on a page the line starts; the last balance's texts.
  TnParamRef FVarSaldoTransportado{"pSaldoTransportado"}, FVarParentTransportado{"pParentTransportado"};
  std::string FSaldoTexto, FParentTexto;
  // Layout 3 prints only each client's closing balance: what its lines would
  // write is written when a section is about to print, as it stood after
  // the last line.
  struct Pendente {
    bool saldo = false, linha = false;
    double valorSaldo = 0;
    TDateTime data = 0;
    Variant historico, documento;
    double debito = 0, credito = 0;
  } FPendente;

  // --- run and statements (nTesORExtratoMovimento.cpp) ---
  void CarregarParametros();
  std::string FiltroClientes();
  std::string FiltroEscritorios(const std::string &prefixo);
  std::string FiltroClientesPrefixo(const std::string &prefixo);
  std::string SqlEscritorios();
  std::string SqlContaReceber(bool anterior, bool umEscritorio);
  std::string SqlContaRecebida(bool anterior, bool umEscritorio);
  std::string SqlNotaFiscal(bool anterior, int modelo, bool umEscritorio);
  TDataSetPtr AbrirListaClientes();
  TDataSetPtr AbrirEscritorios();
  // `escritorio`: that office alone, whatever its code; none: every office of the list.
  Variant ValoresPeriodo(std::optional<int> escritorio) const;
  Variant ValoresAnterior(std::optional<int> escritorio) const;
  void AbrirContaReceber(std::optional<int> escritorio);
  void AbrirContaRecebida(std::optional<int> escritorio);
  void AbrirNotaFiscal(std::optional<int> escritorio);
  void AbrirSaldoAnterior(std::optional<int> escritorio);
  void ImprimirPorEscritorio();
  void ImprimirSemQuebra();
  void DestruirConsultas();

  // --- statement lines (nTesORExtratoMovimentoLinhas.cpp) ---
  TDataSetPtr CriarDados();
  void AddLinha(int cliente, TDateTime data, const std::string &documento, const std::string &historico, double debito,
                double credito, double parcela);
  void MontarLinhas();
  void LinhaContaReceber();
  void LinhasNotaReceber();
  void LinhasNotaFiscal(double parcela, const std::string &documento);
  std::string DescricaoServico(const std::string &codigo);
  void RecebimentosDocumento(int escritorio, const std::string &documento);
  void LinhasRecebimento();
  void LinhasNotasVista();
  void IncluirClientesSemMovimento();
  void AplicarParcelas();

  // --- balances and printing (nTesORExtratoMovimentoImpressao.cpp) ---
  void ConfigurarTitulosColunas();
  void OrdenarDados();
  void ImprimirDados();
  double SaldoAnteriorCliente(std::optional<int> escritorio, int cliente);
  double CalcularSaldo(double saldo);
  // The money text of a balance, setting pParent: "(" + absolute value when negative.
  void SetSaldo(TnParamRef &variavel, double valor);
  // The line's date, history, document, debit and credit.
  void EscreverLinha(TDateTime data, const std::string &historico, const std::string &documento, double debito,
                     double credito);
  // Writes what layout 3 left pending.
  void EscreverPendente();
  // Finds the client on the list; its name and registration, empty when absent.
  bool LocalizarCliente(int cliente);
  // Whether the client has a line with a document from the current line on.
  bool ClienteTemDocumento(int cliente);
  void ImprimirTotalEscritorio(const std::string &nome);
};

} // namespace nrw
