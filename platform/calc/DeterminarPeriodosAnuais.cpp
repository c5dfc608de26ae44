#include "calc/DeterminarPeriodosAnuais.h"

#include <string>

#include "rtl/Exceptions.h"

namespace nrw {

namespace {

void ExigirMes(TnPeriodosAnuais periodo) {
  if (periodo != paMensal)
    throw EConvertError("TnDeterminarPeriodosAnuais: tipo de período " + std::to_string(static_cast<int>(periodo)) +
                        " não suportado (apenas 4, mensal)");
}

// The first day of the month `meses` months away from the month of `data`.
TDateTime InicioDoMes(TDateTime data, int meses) {
  int ano = 0, mes = 0, dia = 0;
  DecodeDate(data, ano, mes, dia);
  const int indice = ano * 12 + (mes - 1) + meses;
  return EncodeDate(indice / 12, indice % 12 + 1, 1);
}

} // namespace

TDateTime TnDeterminarPeriodosAnuais::InicioPeriodoAnterior(TDateTime data, TnPeriodosAnuais periodo) {
  ExigirMes(periodo);
  return InicioDoMes(data, -1);
}

TDateTime TnDeterminarPeriodosAnuais::FinalPeriodo(TDateTime data, TnPeriodosAnuais periodo) {
  ExigirMes(periodo);
  return InicioDoMes(data, 1) - 1;
}

TDateTime TnDeterminarPeriodosAnuais::InicioProximoPeriodo(TDateTime data, TnPeriodosAnuais periodo) {
  ExigirMes(periodo);
  return InicioDoMes(data, 1);
}

} // namespace nrw
