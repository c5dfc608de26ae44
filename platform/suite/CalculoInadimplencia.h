#pragma once
// Interest and fine of an overdue receivable, as the collection reports work
// them out. One instance per run (or per title), used by one report only.
//
// Rules (Brazilian collection practice):
// - Nothing is charged (both answers 0) when the instance was created with
//   calculate off, when the value is 0 or less, when the due date is 0 (none)
//   or when the title is not overdue at the base date: overdue means the base
//   date's day comes after the due date's day (times of day are ignored).
// - The rates come from the cash account, CAIXACONTA: PERCJUROMESCAIXACONTA,
//   the simple interest per month in percent, and PERCMULTACAIXACONTA, the
//   fine in percent. Account 0, an unknown account and a null rate charge
//   nothing (that rate is 0).
// - Fine = value x fine rate / 100, once overdue, whatever the delay.
// - Interest = value x monthly rate / 100 x days / 30: simple interest pro
//   rata die, a month counted as 30 days, days from the due date to the base
//   date.
// - Quotation type (tciCotacao) with a currency other than 0: the value is
//   first brought to the base date by the currency's quotation,
//   value / quote(due date) x quote(base date), and interest and fine are
//   worked out on that amount; the interest answer also carries the
//   correction itself (amount - value), so value + interest + fine is what is
//   owed at the base date, in local money. The quote of a date is the latest
//   COTACAO row with a value on or before the date chosen by
//   MOEDA.TIPOCOTACAO: 2 the month's first day, 7 the year's 1 January, any
//   other the date itself; so a weekend or a month not yet quoted takes the
//   quote before it. An unknown currency, one without a quote on or before
//   that date, or one whose quote there is 0 or below (no older one stands
//   in for it), raises Exception (it would otherwise print a wrong amount).
//   Equal quotes on both dates leave the value as it is. Currency 0 is local
//   money: quote 1, no correction.
// - Any other type (the plain type, or an ordinal outside the enumeration)
//   charges on the value as it is.
// - Answers are not rounded: callers round their totals.
// The rates and quotations are read once per instance and kept.
#include <map>
#include <optional>
#include <string>

#include "rtl/DateTime.h"
#include "rtl/Object.h"

namespace nrw {

// Passed as the ordinal of the dialog's pTipo - 1.
enum TnTipoCalculoInadimplencia : int { tciValor = 0, tciCotacao = 1 };

class TnCalculoInadimplencia : public TObject {
public:
  TnCalculoInadimplencia(bool calcular, TDateTime dataBase, int codigoMoeda, TnTipoCalculoInadimplencia tipo);
  ~TnCalculoInadimplencia() override;

  double CalcularJuro(TDateTime dataVcto, double valor, int codigoCaixaConta);
  double CalcularMulta(double valor, int codigoCaixaConta, TDateTime dataVcto);
  // The short form takes the due date of the last CalcularJuro call (its
  // callers ask for the interest first); before any such call it charges the
  // fine on the plain value.
  double CalcularMulta(double valor, int codigoCaixaConta);

  // Names the quotation of the calculation for report titles: the currency's
  // name and its quote period ("Dólar (diária)"), "Moeda corrente" for
  // currency 0, "" for the plain type.
  std::string getDescricaoTipoCotacao();

  bool Calcular() const { return calcular_; }
  int CodigoMoeda() const { return codigoMoeda_; }
  TnTipoCalculoInadimplencia Tipo() const { return tipo_; }

private:
  struct Taxas {
    double juroMes = 0;
    double multa = 0;
  };
  struct Moeda {
    std::string nome;
    int tipoCotacao = 0;
  };

  bool emAtraso(TDateTime dataVcto) const;
  bool porCotacao() const;
  const Taxas &taxas(int codigoCaixaConta);
  const Moeda &moeda();
  double cotacao(TDateTime data);
  std::string SemCotacao(TDateTime dia);
  double corrigido(double valor, TDateTime dataVcto); // the value at the base date

  bool calcular_;
  TDateTime dataBase_;
  int codigoMoeda_;
  TnTipoCalculoInadimplencia tipo_;
  std::optional<TDateTime> ultimoVcto_;
  std::map<int, Taxas> taxas_;
  std::optional<Moeda> moeda_;
  std::map<TDateTime, double> cotacoes_;
};

} // namespace nrw
