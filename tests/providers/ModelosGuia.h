#pragma once
// What a sibling slip module (GPS, DARF) owes its three models: made under
// each name it carries that report name, PageSetupName and paper and prints
// under that name; its Registrar puts it back after another module took one
// of its names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

namespace nrw::test {

struct ModeloEsperado {
  const char *nome, *pageSetupName, *papel;
};

// `imprimir` prints the module made under a name into the test's report and answers its record.
inline void ConfirmarModelos(std::span<const ModeloEsperado> modelos,
                             const std::function<TnrwRunRecord &(const std::string &nome)> &imprimir) {
  for (const ModeloEsperado &m : modelos) {
    auto modulo = CriarDMNovoAs<TnDMReport>(m.nome);
    EXPECT_EQ(modulo->Report()->ReportName(), m.nome);
    EXPECT_EQ(modulo->Report()->PageSetupName(), m.pageSetupName);
    EXPECT_EQ(modulo->Report()->PageSetup()->Paper, m.papel);
    const TnrwRunRecord &r = imprimir(m.nome);
    EXPECT_EQ(r.Of(TnrwRunEvent::Kind::NestedBegin)[0]->detail, m.nome);
    EXPECT_EQ(r.Sections()[1]->report, m.nome);
  }
}

template <class T> void ConfirmarRegistrar(const char *nome) {
  RegisterModule(nome, [] { return std::unique_ptr<TObject>(std::make_unique<TnDMPowerParam>()); });
  EXPECT_THROW(CriarDMNovoAs<TnDMReport>(nome), EInvalidCast);
  T::Registrar();
  EXPECT_NE(dynamic_cast<T *>(CriarDMNovoAs<TnDMReport>(nome).get()), nullptr);
}

} // namespace nrw::test
