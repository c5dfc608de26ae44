#pragma once
// Annual income and withholding statement: for one calendar year, per office,
// client and tax code, the bases the client paid on the office's invoices and
// the taxes it withheld, month by month. An IRRF statement for code 1708; one
// PIS/COFINS/CSLL statement per office and client for 5952, 5960, 5979 and
// 5987. One statement per page.
//
//   nTesORInformeRendimento.cpp            the run, its parameters and queries
//   nTesORInformeRendimentoAcumulador.cpp  the month table the invoices fill
//   nTesORInformeRendimentoImpressao.cpp   the statements
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnTesORInformeRendimento : public TnrwBaseDll {
public:
  explicit TnTesORInformeRendimento(TnrwReport *_ARep);
  ~TnTesORInformeRendimento() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;

private:
  // One row of the month table: the base and the withheld value of each month.
  struct LinhaInforme {
    int escritorio = 0, cliente = 0, imposto = 0;
    std::string nome, inscricao;
    std::array<double, 13> base{}, valor{}; // 1 to 12
    void SomarMes(int mes, double b, double v) {
      base[mes] += b;
      valor[mes] += v;
    }
  };

  using TDataSetPtr = std::unique_ptr<TnClientDataSet>;

  // Run and queries
  void LerParametros();
  // False when the system options are missing: the run ends.
  bool CarregarConsultas();
  std::string CondicaoEscritorio(const std::string &prefixo) const;
  std::string CondicaoCliente(const std::string &prefixo) const;
  // The invoice rows of one tax: office, client, the date that places them
  // in a month, then the columns given.
  std::string SqlNotas(int opcao, std::initializer_list<const char *> colunas) const;
  void Liberar();

  // The month table
  void CriarAcumulador();
  // Makes cdsInforme's rows from the sums, in the order they were made.
  void FecharAcumulador();
  // The (office, client, code) row of the sums, made when missing.
  LinhaInforme &LocalizarAcumulador(int escritorio, int cliente, int imposto);
  // The client's name and registration, empty when it has no row.
  void DadosCliente(int cliente, std::string &nome, std::string &inscricao) const;
  bool AcharEscritorio(int escritorio, int &ultimo, bool &achou);
  // Hands each invoice row of a pass to `somar` with the month it counts in
  // and the amounts that `montantes` makes of the values of `colunas`, as
  // they count there: a cash invoice's, or any under option 1, whole; a term
  // invoice's receivable due in the period its share of each amount.
  using Montantes = std::function<void(const std::vector<double> &colunas, std::vector<double> &montantes)>;
  using Somar = std::function<void(int escritorio, int cliente, int mes, const double *montantes)>;
  void RepartirNotas(TnClientDataSet &ds, int opcao, std::initializer_list<const char *> colunas,
                     const Montantes &montantes, const Somar &somar);
  void AcumularIRRF();
  void AcumularPISCOFINSCSLL();
  void Ordenar();

  // The statements
  void ImprimirInformes();
  void PreencherCabecalho();
  void TitulosIRRF();
  void TitulosPISCOFINSCSLL();
  double SomaValores() const;
  bool DeveImprimir() const;
  void ImprimirMeses(int secao);
  void ImprimirLinhasIRRF();
  void ImprimirLinhasPISCOFINSCSLL();
  void ImprimirRodape(const char *mensagemAss, const char *numeroLei);

  // From the parameters
  int FAno = 1899;
  TDateTime FDataInicial = 0;
  TDateTime FDataFinal = 0;
  int FGerar = 1;
  int FOrdenar = 1;
  int FDispensarAss = 0;
  std::string FCodigoEscrit;
  std::string FCodigoCliente;
  int FVencimentoIRRF = 0;
  int FVencimentoPISCOFINSCSLL = 0;

  // The run's data sets
  TDataSetPtr curOpcao;
  TDataSetPtr curCfgEscritorio;
  TDataSetPtr curCliente;
  TDataSetPtr curEmpresa;
  TDataSetPtr curIRRF;
  TDataSetPtr curPISCOFINSCSLL;
  TDataSetPtr curSocio;
  TDataSetPtr cdsInforme;
  // The month table while the invoices add up: plain sums, kept in the order
  // they were made, which cdsInforme's equal keys keep when it takes them.
  std::vector<LinhaInforme> linhasInforme;
  std::map<std::tuple<int, int, int>, size_t> posicaoInforme;

  // Columns, looked up once per run.
  TField *ixCfgImpostoIRRF = nullptr, *ixCfgImpostoPISCOFINSCSLL = nullptr, *ixCfgImpostoCSLL = nullptr,
         *ixCfgImpostoPIS = nullptr, *ixCfgImpostoCOFINS = nullptr;
  TField *ixCliRazaoSocial = nullptr, *ixCliInscrFederal = nullptr;
  TField *ixEmpCodigoEmpresa = nullptr, *ixEmpTipoInscr = nullptr, *ixEmpInscrFederal = nullptr,
         *ixEmpNomeEmpresa = nullptr, *ixEmpNomeCont = nullptr;
  TField *ixInfEscrit = nullptr, *ixInfCliente = nullptr, *ixInfImposto = nullptr, *ixInfNome = nullptr,
         *ixInfInscricao = nullptr;
  std::array<TField *, 13> ixInfBase{}, ixInfValor{}; // 1 to 12
};

} // namespace nrw
