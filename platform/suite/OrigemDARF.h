#pragma once
// Stand-in for the product package's DARF origins: the federal tax slips for
// what clients withheld on the office's invoices of one competence month,
// gathered by Gerar for the sibling DARF slip reports ("nCadRRDarfGrafico"
// and its kin, providers/TnCadRRDarf.h), which find the origin itself by its
// reference (rtl/Reference.h).
//
// Gerar reads from Params: pCompet (a date of the month, strict: a blank or
// bad date raises EConvertError), pCodigoEscrit and pCodigoCliente (inclusion
// lists, blank = all; they reach SQL only as integer literals). In one query
// it sums, per office, client and tax code, the withholdings of the valid
// invoices (CANCELADANS '0') issued in that month; each sum above 0 is one row
// of Dados, in office, client name and client code order:
//
//   NOME, INSCRICAO   the client's corporate name and registration
//   PERIODOAPURACAO   the month's last day
//   DATAVCTO          CalcularDataVencimento of that day (calc/)
//   CODIGORECEITA     the code as four digits ("0021")
//   VALOR4            the code as an integer (what a filter compares)
//   VALORPRINCIPAL    the sum
//   CODIGOESCRIT      the office
//
// The IRRF origin sums VALORIRRF under the office's IRRF code. The PIS,
// COFINS and CSLL origin sums the three under the office's combined code
// when it is set and not 0, else each under its own code.
//
// Configuracao holds the settings row (CFGESCRITORIO) of each office with a
// slip in Dados, lowest code first: CodigoEscrit, CodigoImpostoIRRF,
// CodigoImpostoPIS, CodigoImpostoCOFINS, CodigoImpostoCSLL and
// CodigoImpostoPISCOFINSCSLL (Null where unset); empty when there is no
// slip. CodigoAgrupado: the combined code of its current row is set and not 0.
//
// Messages (posted as warnings by MostraMsg, then forgotten): nothing to
// print in the month; an office with withholdings and no settings row, or
// without the code of one of its taxes (those withholdings give no slip).
//
// Left out: the DARF's reference number, fines, interest and the minimum
// amount; no carrying of sums under the minimum to a later month; a rule of
// its own for each tax's due date.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "suite/Origem.h"

namespace nrw {

class TnClientDataSet;
class TnrwReport;

class TnOrigemDARF : public TnOrigem {
public:
  TnOrigemDARF();
  ~TnOrigemDARF() override;

  // The report whose message list MostraMsg writes to (not owned). Set before Gerar.
  TnrwReport *Report = nullptr;

  // The gathered slips (filterable) and the settings rows; both the origin's.
  TnClientDataSet *Dados() const { return dados_.get(); }
  TnClientDataSet *Configuracao() const { return configuracao_.get(); }
  bool CodigoAgrupado() const;

  // The title the sibling prints on the slips from now on.
  void SetTituloDARF(const std::string &titulo) { titulo_ = titulo; }
  const std::string &TituloDARF() const { return titulo_; }

  // Posts the messages gathered so far as warnings on Report, and forgets them.
  void MostraMsg();
  const std::vector<std::string> &Mensagens() const { return mensagens_; }

protected:
  // One tax withheld: its name in messages, the SQL expression summed per
  // invoice and the settings column of its code.
  struct TnRetencao {
    const char *imposto, *valor, *codigo;
  };
  // Gathers the slips of the taxes `separadas`, or of `agrupada` (nullptr:
  // none) for an office whose code for it is set and not 0. `descricao` names
  // them all in the message when nothing is withheld.
  bool Reunir(const char *descricao, std::span<const TnRetencao> separadas, const TnRetencao *agrupada);

private:
  std::unique_ptr<TnClientDataSet> dados_, configuracao_;
  std::string titulo_;
  std::vector<std::string> mensagens_;
};

class TnOrigemDarfPISCOFINSCSLL : public TnOrigemDARF {
public:
  bool Gerar() override;
};

class TnOrigemDarfIRRF : public TnOrigemDARF {
public:
  bool Gerar() override;
};

} // namespace nrw
