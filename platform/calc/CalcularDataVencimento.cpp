#include "calc/CalcularDataVencimento.h"

#include <cmath>

namespace nrw {

namespace {

struct DiaMes {
  int dia, mes;
  int desde = 0; // the first year it is a holiday
};

constexpr DiaMes kFeriadosNacionais[] = {{1, 1},  {21, 4},  {1, 5},   {7, 9},        {12, 10},
                                         {2, 11}, {15, 11}, {25, 12}, {20, 11, 2024}};

// Days from Easter Sunday: Carnival Monday and Tuesday, Good Friday, Corpus Christi.
constexpr int kFeriadosMoveis[] = {-48, -47, -2, 60};

} // namespace

// The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
TDateTime DomingoDePascoa(int ano) {
  const int a = ano % 19, b = ano / 100, c = ano % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
  const int mes = (h + l - 7 * m + 114) / 31, dia = (h + l - 7 * m + 114) % 31 + 1;
  return EncodeDate(ano, mes, dia);
}

bool DiaUtil(TDateTime data) {
  // Day 0 (30/12/1899) was a Saturday.
  const auto semana = (static_cast<long long>(std::floor(data)) % 7 + 7) % 7; // 0 Saturday, 1 Sunday
  if (semana <= 1)
    return false;
  int ano = 0, mes = 0, dia = 0;
  DecodeDate(data, ano, mes, dia);
  for (const DiaMes &f : kFeriadosNacionais)
    if (f.dia == dia && f.mes == mes && ano >= f.desde)
      return false;
  const TDateTime pascoa = DomingoDePascoa(ano), hoje = DateOf(data);
  for (const int dias : kFeriadosMoveis)
    if (hoje == IncDay(pascoa, dias))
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
