#pragma once
// Anniversaries and birthdays: the client companies whose date falls within
// a stretch of the calendar, each with its partners born within it. The
// companies are the definition's own query (one row per establishment, with
// the day and month of the company's date); the partners a query of the
// report's own. A company prints when its date or one of its partners'
// birthdays falls within the stretch.
//
//   nTesORClienteAniversariante.cpp          the run and the partner query
//   nTesORClienteAniversarianteImpressao.cpp a company and its partners
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

// The days and months from one date to another, both ends included, whatever
// the year of the date tested: from 20/12/2025 to 10/01/2026 it runs over the
// year end, from 10/04/2025 to 15/03/2027 it holds every day. `fim` must not
// be before `inicio`.
class TnJanelaDiaMes {
public:
  TnJanelaDiaMes(TDateTime inicio, TDateTime fim);
  // False for a day or month of 0 (no date).
  bool Contem(int mes, int dia) const;
  // The same test in SQL on the expressions of a date's month and day.
  std::string CondicaoSQL(const std::string &mes, const std::string &dia) const;

private:
  int inicio_, fim_; // month * 100 + day
  bool viraAno_;     // from inicio_ to the year end, then from its start to fim_
};

class TnTesORClienteAniversariante : public TnrwBaseDll {
public:
  explicit TnTesORClienteAniversariante(TnrwReport *_ARep);
  ~TnTesORClienteAniversariante() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;

private:
  struct TnColunasSocio {
    int empresa, estab, codigo, nome, nascimento, email;
  };
  std::unique_ptr<TnClientDataSet> FSocios;
  TnColunasSocio FColSocio{};

  // Run (.cpp)
  void Imprimir();
  void AbrirSocios(const TnJanelaDiaMes &janela);

  // Printing (Impressao.cpp)
  void ImprimirEmpresas(TnClientDataSet &empresas, const TnJanelaDiaMes &janela);
  // Section 8, then the company's partners (sections 9) and section 10.
  void ImprimirEmpresa(const Variant &empresa, const Variant &estab);
};

} // namespace nrw
