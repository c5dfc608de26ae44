#pragma once
// The suite's yes/no enumeration, read from dialog options by ordinal
// (0 no, 1 yes). Nothing else: each report says how it maps other values.
namespace nrw {

enum TDicSimNao { dsNao = 0, dsSim = 1 };

} // namespace nrw
