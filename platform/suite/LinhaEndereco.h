#pragma once
// Addresses on a form's line: a street of 100 characters and a complement of
// 60 do not fit a line of 80 or 100 columns, and a line the engine cuts at
// the form's edge loses the number. Here the long texts are shortened
// instead, the street first, so that the number stays whole. The slips, the
// slip's back side and the address labels print their addresses this way.
//
//   TnEnderecoRua rua{tipo, endereco, numero, complemento};
//   EncurtarRua(rua, ", ", 80);  // "Avenida Brigadeiro Faria Li, 1234 Sala 5"
//   const std::string linha = LinhaRua(rua, ", ");
#include <initializer_list>
#include <string>

namespace nrw {

// The fewest characters a text keeps while another can still give some up.
inline constexpr int kMinimoEncurtado = 20;

// Shortens `partes` in their order, each first to no fewer than
// kMinimoEncurtado characters, then in the same order as far as needed,
// until `fixo` characters and theirs fit `largura`. Blanks a cut leaves at
// the end go too.
void CaberNaLargura(int largura, int fixo, std::initializer_list<std::string *> partes);

// A street line: street type, street, number and complement.
struct TnEnderecoRua {
  std::string tipo, rua, numero, complemento;
};

// "tipo rua" + `depoisDaRua` + "numero complemento".
std::string LinhaRua(const TnEnderecoRua &e, const std::string &depoisDaRua);

// Shortens the street, then the complement, until LinhaRua fits `largura`;
// the type and the number are kept.
void EncurtarRua(TnEnderecoRua &e, const std::string &depoisDaRua, int largura);

} // namespace nrw
