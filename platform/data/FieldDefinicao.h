#pragma once
// Definition attached to a field: its list of coded values as text lines
// "description=code" separated by CRLF.
#include <string>

#include "rtl/Object.h"

namespace nrw {

class TnFieldDefinicao : public TObject {
public:
  TnFieldDefinicao() = default;
  ~TnFieldDefinicao() override;

  const std::string &NomesValores() const { return nomesValores_; }
  void SetNomesValores(const std::string &text) { nomesValores_ = text; }
  // The description of the first line whose code (all after the line's first
  // "=") equals `codigo` exactly, case and blanks counting; "" when none, and
  // for a blank code.
  std::string DescricaoDe(const std::string &codigo) const;

private:
  std::string nomesValores_;
};

} // namespace nrw
