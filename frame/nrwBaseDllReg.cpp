#include "nrwBaseDllReg.h"

#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

const nrw::TnrwBaseDllClass *FClassDll = nullptr;

const nrw::TnrwBaseDllClass *ClassDll() { return FClassDll; }

void Imprimir(int32_t report) {
  using namespace nrw;
  // The integer is a reference from the handle registry: only a live report
  // object answers, so no integer is ever dereferenced blind.
  auto *rep = Handles::lookupAs<TnrwReport>(report);
  if (!rep)
    throw Exception("Erro: Endereço: " + IntToHex(report, 8) + " nao é de relatório.");
  if (!FClassDll)
    throw Exception("FClassDll está nil.");
  // The instance is freed on every way out; exceptions pass unchanged.
  std::unique_ptr<TnrwBaseDll> instance = FClassDll->Create(rep);
  instance->ImprimirInterno();
}
