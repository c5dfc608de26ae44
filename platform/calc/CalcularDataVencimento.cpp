#include "calc/CalcularDataVencimento.h"

#include <cmath>

namespace nrw {

namespace {

struct DiaMes {
  int dia, mes;
};

constexpr DiaMes kFeriadosNacionais[] = {{1, 1}, {21, 4}, {1, 5}, {7, 9}, {12, 10}, {2, 11}, {15, 11}, {25, 12}};

} // namespace

bool DiaUtil(TDateTime data) {
  // Day 0 (30/12/1899) was a Saturday.
  const auto semana = (static_cast<long long>(std::floor(data)) % 7 + 7) % 7; // 0 Saturday, 1 Sunday
  if (semana <= 1)
    return false;
  int ano = 0, mes = 0, dia = 0;
  DecodeDate(data, ano, mes, dia);
  for (const DiaMes &f : kFeriadosNacionais)
    if (f.dia == dia && f.mes == mes)
      return false;
  return true;
}

TDateTime DiaUtilAnterior(TDateTime data) {
  TDateTime dia = DateOf(data);
  while (!DiaUtil(dia))
    dia = IncDay(dia, -1);
  return dia;
}

TDateTime CalcularDataVencimento(int, int, int, TDateTime data, bool, int) {
  int ano = 0, mes = 0, dia = 0;
  DecodeDate(data, ano, mes, dia);
  if (++mes > 12) {
    mes = 1;
    ++ano;
  }
  return DiaUtilAnterior(EncodeDate(ano, mes, 20));
}

} // namespace nrw
