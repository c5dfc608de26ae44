#pragma once
// Annual debt-discharge declaration: per office and client, the receivables
// due in the period with what was received on them and when, and the cash
// invoices issued in it, closed by the place and date where the office signs.
// Each declaration starts a page and is numbered from 1; when the host runs
// the report more than once on one instance, each pass records each
// declaration's pages and every pass after the first prints "page x of y"
// with the counts of the pass before it.
//
//   nTesORQuitacaoDebito.cpp         the run, its parameters and statement
//   nTesORQuitacaoDebitoPaginas.cpp  the walk, the declarations and their pages
//   nTesORQuitacaoDebitoDialogo.cpp  the parameter dialog
#include <cstdint>
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Mapper.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"
#include "rtl/Object.h"
#include "suite/DicSimNao.h"
#include "suite/MunicipioEscritorio.h"

namespace nrw {

// One row of the statement: a receivable with its receipts, or a cash invoice
// read as a settled receivable.
struct TnMapperDebito : TObject {
  TField *CodigoEscrit = nullptr;
  TField *NumeroNS = nullptr;
  TField *NomeEstab = nullptr;
  TField *NomeEscrit = nullptr;
  TField *TipoInscEstab = nullptr;
  TField *InscEstab = nullptr;
  TField *CodigoCliente = nullptr;
  TField *NomeCli = nullptr;
  TField *TipoInscCli = nullptr;
  TField *InscCli = nullptr;
  TField *StatusCR = nullptr;
  TField *NumeroDctoCR = nullptr;
  TField *DataEmissaoCR = nullptr;
  TField *ValorCr = nullptr;
  TField *DataVctoCr = nullptr;
  TField *ValorRcto = nullptr;
  TField *DataRctoCr = nullptr;
  TField *NfseNumero = nullptr;
  static MapperMembers<TnMapperDebito> Members() {
    return {{"CodigoEscrit", &TnMapperDebito::CodigoEscrit},   {"NumeroNS", &TnMapperDebito::NumeroNS},
            {"NomeEstab", &TnMapperDebito::NomeEstab},         {"NomeEscrit", &TnMapperDebito::NomeEscrit},
            {"TipoInscEstab", &TnMapperDebito::TipoInscEstab}, {"InscEstab", &TnMapperDebito::InscEstab},
            {"CodigoCliente", &TnMapperDebito::CodigoCliente}, {"NomeCli", &TnMapperDebito::NomeCli},
            {"TipoInscCli", &TnMapperDebito::TipoInscCli},     {"InscCli", &TnMapperDebito::InscCli},
            {"StatusCR", &TnMapperDebito::StatusCR},           {"NumeroDctoCR", &TnMapperDebito::NumeroDctoCR},
            {"DataEmissaoCR", &TnMapperDebito::DataEmissaoCR}, {"ValorCr", &TnMapperDebito::ValorCr},
            {"DataVctoCr", &TnMapperDebito::DataVctoCr},       {"ValorRcto", &TnMapperDebito::ValorRcto},
            {"DataRctoCr", &TnMapperDebito::DataRctoCr},       {"NfseNumero", &TnMapperDebito::NfseNumero}};
  }
};

enum TnListaQuestionado : uint8_t { qeTodos = 0, qeSohQuitado = 1 };

class TnTesORQuitacaoDebito : public TnrwBaseDll {
public:
  explicit TnTesORQuitacaoDebito(TnrwReport *_ARep);
  ~TnTesORQuitacaoDebito() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;

  // Records AQtdePagina as the pages of the declaration being printed (or,
  // with none, of the current row's office and client); only while a run is
  // under way.
  void AdicionarPagina();

private:
  // Run and statement
  void LerParametros();
  void LimparVariaveis();
  std::string JuncaoDebitoAberto() const;
  std::string MontarSQL() const;
  std::string IndiceOrdem() const;
  void CriarTabelaPaginas();
  void Liberar();

  // Walk and pages
  void ImprimirDeclaracoes();
  void AvisarEscritorioSemEstab(int escritorio);
  void IniciarDeclaracao(bool imprimiuAntes);
  void FecharDeclaracao();
  void ImprimirLinha();
  int PaginasDaDeclaracao();

  TDateTime FDataInicial = 0;
  TDateTime FDataFinal = 0;
  std::unique_ptr<TnClientDataSet> FCdsDebito;
  std::unique_ptr<TnClientDataSet> FCdsPaginas;
  TnMapperDebito *FDebitoQuit = nullptr;
  bool FSegundaPass = false;
  bool FPagina = false;
  int AOldCodigoEscrit = 0;
  int AOldCodigoCliente = 0;
  int AQtdePagina = 0;
  int FCodEscritorioMensagem = 0;
  int FOrdenar = 1;
  std::string FCodigoEscritorio;
  std::string FCodigoCliente;
  std::string AOldCodigoClienteEscritorio;
  TnListaQuestionado FListaQuestionado = qeTodos;
  TDicSimNao FDebAbertoQuestionado = dsNao;
  TnMunicipioEscritorio FMunicipio; // where each office signs
};

} // namespace nrw
