#pragma once
// The named objects of a report definition (labels, shapes, images, a chart)
// and the page settings. A change to an object takes effect at the next print
// of its section.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chart/Chart.h"
#include "rtl/Object.h"
#include "rtl/Variant.h"

namespace nrw {

class TBitmap;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;

class TnpqFont {
public:
  const TFontStyles &Style() const { return style_; }
  void SetStyle(const TFontStyles &s) { style_ = s; }
  bool Bold() const { return style_.count(fsBold) != 0; }
  void SetBold(bool b) { b ? (void)style_.insert(fsBold) : (void)style_.erase(fsBold); }

private:
  TFontStyles style_;
};

class TnpqObject : public TObject {
public:
  enum class Kind { Label, Shape, Image, Grafico };
  TnpqObject(Kind kind, std::string name, int section);
  ~TnpqObject() override;

  Kind ObjectKind() const { return kind_; }
  const std::string &Name() const { return name_; }
  int Section() const { return section_; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }
  int Left() const { return left_; }
  void SetLeft(int v) { left_ = v; }
  int Top() const { return top_; }
  void SetTop(int v) { top_ = v; }
  int Width() const { return width_; }
  void SetWidth(int v) { width_ = v; }
  int Height() const { return height_; }
  void SetHeight(int v) { height_ = v; }
  // Properties without a member of their own (set through RepObjProperty).
  Variant Property(const std::string &name) const;
  void SetProperty(const std::string &name, const Variant &value);

private:
  Kind kind_;
  std::string name_;
  int section_;
  bool visible_ = true, enabled_ = true;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::map<std::string, Variant> props_;
};

class TnpqLabel : public TnpqObject {
public:
  TnpqLabel(std::string name, int section) : TnpqObject(Kind::Label, std::move(name), section) {}
  ~TnpqLabel() override;
  const std::string &Caption() const { return caption_; }
  void SetCaption(const std::string &v) { caption_ = v; }
  // The report variable the label shows instead of its caption ("" = none).
  const std::string &Variable() const { return variable_; }
  void SetVariable(const std::string &v) { variable_ = v; }
  TnpqFont *Font() { return &font_; }
  const TnpqFont *Font() const { return &font_; }

private:
  std::string caption_;
  std::string variable_;
  TnpqFont font_;
};

class TnpqShape : public TnpqObject {
public:
  TnpqShape(std::string name, int section) : TnpqObject(Kind::Shape, std::move(name), section) {}
  ~TnpqShape() override;
};

class TnpqImage : public TnpqObject {
public:
  TnpqImage(std::string name, int section) : TnpqObject(Kind::Image, std::move(name), section) {}
  ~TnpqImage() override;
  // The picture's bytes as loaded (empty = no picture).
  const std::string &Image() const { return bytes_; }
  void SetImage(const std::string &bytes) { bytes_ = bytes; }
  void SetImage(const TBitmap *bitmap); // nullptr clears

private:
  std::string bytes_;
};

class TnpqGrafico : public TnpqObject {
public:
  TnpqGrafico(std::string name, int section) : TnpqObject(Kind::Grafico, std::move(name), section) {}
  ~TnpqGrafico() override;
  TnChart *Chart() { return &chart_; }
  const TnChart *Chart() const { return &chart_; }

private:
  TnChart chart_;
};

// Page settings of a report: copied from one report to another with Assign.
class TnPageSetup {
public:
  int Lines = 66;   // page height in lines
  int Columns = 80; // page width in characters
  std::string Paper = "A4";
  std::string Orientation = "Retrato";
  void Assign(const TnPageSetup &other) { *this = other; }
};

} // namespace nrw
