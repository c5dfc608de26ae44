#pragma once
// Literals for SQL texts and for data-set filter texts. Every value goes out
// as a literal of its own type: texts quoted with inner quotes doubled,
// numbers as plain digits with '.' decimals, dates as ISO texts, Null as NULL.
#include <string>

#include "data/FieldType.h"
#include "rtl/Variant.h"

namespace nrw {

// By the value's own type: integer -> 3, text -> 'it''s', date -> '2024-03-05'
// (or '2024-03-05 10:30:00' when it has a time, with .zzz when it has
// milliseconds), float -> 1234.5, boolean -> 1 / 0, Null or Empty -> NULL.
std::string ValorParaSQL(const Variant &value);

// As the field type says, converting the value first:
//   ftString                        -> quoted text of the value
//   ftSmallint/ftInteger/ftLargeint -> integer (a text must be an integer,
//                                      a float must be whole)
//   ftFloat/ftBCD                   -> number (a text by the ',' decimal rules)
//   ftDate                          -> 'YYYY-MM-DD' (a text read by StrToDate)
//   ftDateTime                      -> date-time literal (a text read by StrToDateTime)
//   ftBoolean                       -> 1 / 0
// Null -> NULL whatever the type. A value that does not convert raises
// EConvertError; ftBlob and ftUnknown are refused the same way.
std::string ValorParaSQL(const Variant &value, TFieldType type);

// A condition on a field's value: with `pessoa` the value is a person code and
// the condition is "CODIGOPESSOAFIN <op> <literal>", otherwise
// "<fieldName> <op> <literal>". The operator is one of = <> < <= > >=.
std::string ValorParaSQLCondicao(const std::string &fieldName, const Variant &value, TFieldType type,
                                 const std::string &op, bool pessoa);

// Any field class with FieldName(), Value() and DataType().
template <class Field> std::string ValorParaSQL(const Field &field, const std::string &op, bool pessoa) {
  return ValorParaSQLCondicao(field.FieldName(), field.Value(), field.DataType(), op, pessoa);
}

// For a data-set filter: text -> quoted, integer -> digits, float -> '.'
// decimals, date -> quoted "dd/mm/yyyy[ hh:nn:ss]", boolean -> 1 / 0,
// Null -> NULL.
std::string ValorParaFiltro(const Variant &value);

} // namespace nrw
