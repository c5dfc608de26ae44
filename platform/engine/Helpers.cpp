/*
 * Builds a TBitmap from a BLOB field's string and keeps a progress counter whose step texts go to
 * whichever report TnrwReport::Current answers.
 */
#include "engine/Helpers.h"

#include "data/Field.h"
#include "engine/Report.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

TBitmap::~TBitmap() = default;

std::unique_ptr<TBitmap> CarregarLogoEmpresa(TnrwReport *, TField *blob) {
  if (!blob || blob->IsNull())
    return std::make_unique<TBitmap>();
  return std::make_unique<TBitmap>(blob->AsString());
}

TnFraProgresso::TnFraProgresso() = default;
TnFraProgresso::~TnFraProgresso() = default;

void TnFraProgresso::ConfigurarProgressoTotal(int position, int total) {
  position_ = position;
  total_ = total;
}

void TnFraProgresso::IncProgressoTotal(const std::string &text) {
  ++position_;
  // With no current report the position still advances and the text is dropped.
  if (auto *report = TnrwReport::Current())
    report->RecordProgresso(text);
}

std::unique_ptr<TnFraProgresso> CriarProgresso(TObject *) { return std::make_unique<TnFraProgresso>(); }

} // namespace nrw
