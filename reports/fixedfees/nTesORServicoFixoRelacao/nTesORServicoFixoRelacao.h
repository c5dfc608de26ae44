#pragma once
// Fixed-service list: the offices' fixed monthly services whose validity
// overlaps a period, grouped by client, by service or by the contract's due
// day, each value shown as stored and converted into the local currency by
// the quote of a reference date. One read-only transaction spans the run.
//
//   nTesORServicoFixoRelacao.cpp          the run over the offices
//   nTesORServicoFixoRelacaoCotacao.cpp   the currency conversion of a row
//   nTesORServicoFixoRelacaoLayouts.cpp   the three layouts, one skeleton
//   nTesORServicoFixoRelacaoDialogo.cpp   the parameter dialog
#include <map>
#include <string>

#include "engine/BaseDll.h"
#include "engine/ParamRef.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnTesORServicoFixoRelacao : public TnrwBaseDll {
public:
  explicit TnTesORServicoFixoRelacao(TnrwReport *_ARep);
  ~TnTesORServicoFixoRelacao() override;

  static std::string Versao() { return "[versao: 1.1.1.0]"; }

  void ImprimirInterno() override;
  void DoParamEnter(TObject *Sender, TnpqParamItem *_AParam) override;

  // What tells the three layouts apart (their table is in the layouts' file).
  struct TnLayout;

  // The columns of a detail line's amounts in the definition: the value in
  // its currency, the quote and the converted value. A line whose amount is
  // wider prints its amounts on a second line (pValoresLargos).
  static constexpr int kLarguraValorMoeda = 14, kLarguraCotacao = 11, kLarguraValorServico = 13;

private:
  // Run
  void ImprimirEscritorios();
  void Encerrar();
  void ImprimirTitulo(TObject *_ASender, int _ASection);

  // Layouts: office code, selection, validity and terminated-clients texts,
  // end date, start date.
  void ImprimirPorCliente(int codigoEscrit, const std::string &selecao, const std::string &vigencia,
                          const std::string &baixados, TDateTime dataFinal, TDateTime dataInicial);
  void ImprimirPorServico(int codigoEscrit, const std::string &selecao, const std::string &vigencia,
                          const std::string &baixados, TDateTime dataFinal, TDateTime dataInicial);
  void ImprimirPorDiaVencimento(int codigoEscrit, const std::string &selecao, const std::string &vigencia,
                                const std::string &baixados, TDateTime dataFinal, TDateTime dataInicial);
  void ImprimirLayout(const TnLayout &layout, int codigoEscrit, const std::string &selecao, const std::string &vigencia,
                      const std::string &baixados, TDateTime dataFinal, TDateTime dataInicial);

  // Currency conversion: sets FCotacao, pCotacao and pMoeda for a row's currency.
  void AtualizarCotacao(int codigoMoeda);

  // A currency's quote as the run read it for a reference date: the run's
  // lookups answer every row after the first from memory anyway, and making
  // their texts again was most of a row's cost.
  struct TnCotacaoLida {
    TDateTime referencia;
    double cotacao;
    std::string moeda, texto;
  };

  std::string FMascara;
  double FCotacao = 1;
  std::string FTextoCotacao;              // pCotacao as the last row printed it
  std::map<int, TnCotacaoLida> FCotacoes; // by currency, emptied at every run
  int FOrdenacao = 1;
  // Written for every fixed service: found by name once, not at every row.
  TnParamRef FVarDescrDetalhe{"pDescrDetalhe"}, FVarValorQuantidade{"pValorQuantidade"}, FVarDataIni{"pDataIni"},
      FVarDataFim{"pDataFim"}, FVarTempReaj{"pTempReaj"}, FVarValorServico{"pValorServico"}, FVarMoeda{"pMoeda"},
      FVarCotacao{"pCotacao"}, FVarValoresLargos{"pValoresLargos"};
};

} // namespace nrw
