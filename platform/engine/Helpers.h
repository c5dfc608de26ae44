#pragma once
// Small services of the report engine that several reports share.
#include <memory>
#include <string>

#include "rtl/Object.h"

namespace nrw {

class TnrwReport;
class TField;

// A picture's bytes, as loaded from a BLOB field; empty for no picture.
class TBitmap : public TObject {
public:
  explicit TBitmap(std::string bytes = "") : bytes_(std::move(bytes)) {}
  ~TBitmap() override;
  const std::string &Bytes() const { return bytes_; }
  bool Empty() const { return bytes_.empty(); }

private:
  std::string bytes_;
};

// The office logo from a BLOB field; a Null or empty field (or none) gives an
// empty picture, not an error.
std::unique_ptr<TBitmap> CarregarLogoEmpresa(TnrwReport *report, TField *blob);

// FormatValorCtb and FormatarDddFone live with the text helpers (data/TextHelpers.h).

// The progress frame: its texts go to the running report's record.
class TnFraProgresso : public TObject {
public:
  TnFraProgresso();
  ~TnFraProgresso() override;
  void ConfigurarProgressoTotal(int position, int total);
  void IncProgressoTotal(const std::string &text);
  void SetVisible(bool v) { visible_ = v; }
  bool Visible() const { return visible_; }
  int Position() const { return position_; }
  int Total() const { return total_; }

private:
  int position_ = 0, total_ = 0;
  bool visible_ = true;
};

std::unique_ptr<TnFraProgresso> CriarProgresso(TObject *owner = nullptr);

} // namespace nrw
