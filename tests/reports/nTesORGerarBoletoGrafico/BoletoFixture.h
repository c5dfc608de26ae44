/*
 * Runs the graphic slip report with its slip provider replaced by a double whose datasets are
 * built, at each request, from the static slips and account in Provedor. A replaced back side can
 * also be registered; it records the R parameters of each run and fails on a chosen run.
 * BoletoTest resets that static state and registers the double in SetUp, then seeds the address
 * and logo tables; TearDown puts the real provider class back and unregisters the back side. A
 * test sets Provedor::conta or the Verso fields, calls versoFalso when needed, then calls slips,
 * which runs office 1. Linha, Fluxo and Boletos reduce the run record to short text or the slip
 * events to compare against.
 */
#pragma once
// The graphic slip run through its plug-in with the slip provider replaced:
// the test gives the slips and the account the provider answers, and reads
// back the parameters the report handed it, in the order it set them. The
// database holds the offices (1 with address and logo, 2 whose municipality
// is unknown, 3 without establishment) for the logo and address lookups.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BoletoDouble.h"
#include "ReportFixture.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "providers/TnTesDPGerarBoletoGrafico.h"
#include "rtl/Rtl.h"

namespace boleto {

using namespace nrw;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;

// The report's name; events are filtered on it to tell the main report apart from a nested back
// side.
const char *const kNome = "nTesORGerarBoletoGrafico";
// The module name the replaced back side is registered under, and the report name it gives itself.
const char *const kVerso = "nTesRRBoletoGraficoBANCOOBVerso";

// One row of cdsInformBoleto.
struct Boleto {
  // The defaults describe one complete slip; tests change only the fields they check.
  std::string numeroDcto = "123";
  TDateTime documento = EncodeDate(2025, 2, 1), vencimento = EncodeDate(2025, 3, 10);
  double valor = 1000;
  std::string sacado = "Alfa Ltda", cliente = "10", inscrSacado = "44555666000172", lograd = "Av.", ender = "Brasil",
              numero = "9", complemento = "Loja 1", bairro = "Jardins", cep = "01400000", ddd = "11", fone = "55551234",
              uf = "SP", munic = "São Paulo";
  std::string nossoNumero = "000000000078", enderEscrit = "Rua das Flores, 100 - Centro";
  std::string linha = "00191.23413 70000.000003 07010.546708 1 10160000010000";
  std::string barra = "00191101600000100001234170000000000701054670";
  std::string nomeEscrit = "Escritório Centro", inscrEscrit = "11222333000181", digitao = "001-9";
  // Invoice number 0 and an empty series by default.
  int numeroNS = 0;
  std::string serieNS, carteira = "17";
  // Null by default, so these two columns hold null unless a test sets them.
  Variant convenio = Variant::Null(), nfse = Variant::Null();
};

// The one row of cdsCaixaConta.
struct Conta {
  std::string juro = "3", multa = "2";
  // Bank 1 by default; tests switch banks through Provedor::conta.
  int banco = 1, agencia = 1234;
  std::string digitoAgencia = "5", posto;
  int conta = 105467;
  std::string digitoConta = "8", cedente = "3128557";
};

inline std::unique_ptr<TnClientDataSet> InformBoleto(const std::vector<Boleto> &boletos) {
  auto ds = std::make_unique<TnClientDataSet>();
  // The 25 text fields are defined first, so they take field indexes 0 to 24.
  for (const char *nome :
       {"NumeroDcto",      "Sacado",         "CodigoClienteTxt", "InscrFederalSacado", "LogradSacado",
        "EnderSacado",     "NumEnderSacado", "ComplEnderSacado", "BairroEnderSacado",  "CepEnderSacado",
        "DDDSacado",       "FoneSacado",     "EstadoSacado",     "MunicSacado",        "NossoNumero",
        "EnderEscritorio", "LinhaDigitavel", "CodigoBarra",      "NomeEscritorio",     "InscrFederalCedente",
        "DigitaoCobranca", "SerieNS",        "Carteira",         "ConvenioBescTRX",    "NfseNumero"})
    ds->FieldDefs().Add(nome, ftString);
  ds->FieldDefs().Add("DataDocumento", ftDate);
  ds->FieldDefs().Add("DataVencimento", ftDate);
  ds->FieldDefs().Add("ValorDocumento", ftFloat);
  ds->FieldDefs().Add("NumeroNS", ftInteger);
  // The dataset is created only after every field definition is added.
  ds->CreateDataSet();
  for (const Boleto &b : boletos) {
    ds->Append();
    // Same order as the field names above; changing one list requires the same change to the
    // other.
    const std::vector<Variant> textos = {b.numeroDcto,  b.sacado,  b.cliente,     b.inscrSacado, b.lograd,
                                         b.ender,       b.numero,  b.complemento, b.bairro,      b.cep,
                                         b.ddd,         b.fone,    b.uf,          b.munic,       b.nossoNumero,
                                         b.enderEscrit, b.linha,   b.barra,       b.nomeEscrit,  b.inscrEscrit,
                                         b.digitao,     b.serieNS, b.carteira,    b.convenio,    b.nfse};
    // Filled by index, which relies on that matching order.
    for (size_t i = 0; i < textos.size(); ++i)
      ds->Fields(static_cast<int>(i))->SetValue(textos[i]);
    ds->FieldByName("DataDocumento")->SetAsDateTime(b.documento);
    ds->FieldByName("DataVencimento")->SetAsDateTime(b.vencimento);
    ds->FieldByName("ValorDocumento")->SetAsFloat(b.valor);
    ds->FieldByName("NumeroNS")->SetAsInteger(b.numeroNS);
    ds->Post();
  }
  // Back to the first row, so a reader starts at the first slip.
  ds->First();
  return ds;
}

// Without an account, the dataset has the same fields and no row.
inline std::unique_ptr<TnClientDataSet> CaixaConta(const std::optional<Conta> &conta) {
  auto ds = std::make_unique<TnClientDataSet>();
  for (const char *nome :
       {"TaxaJuroConta", "TaxaMultaConta", "DigitoAgencia", "PostoBeneficiario", "DigitoConta", "CodigoCedente"})
    ds->FieldDefs().Add(nome, ftString);
  for (const char *nome : {"CodigoBanco", "NumeroAgencia", "NumeroConta"})
    ds->FieldDefs().Add(nome, ftInteger);
  ds->CreateDataSet();
  if (conta) {
    ds->Append();
    const Conta &c = *conta;
    // Six texts then three integers, matching the order of the field definitions.
    const std::vector<Variant> valores = {c.juro,    c.multa, c.digitoAgencia, c.posto, c.digitoConta,
                                          c.cedente, c.banco, c.agencia,       c.conta};
    for (size_t i = 0; i < valores.size(); ++i)
      ds->Fields(static_cast<int>(i))->SetValue(valores[i]);
    ds->Post();
  }
  return ds;
}

// What the replaced provider answers and what it was given.
struct Provedor : test::BoletoDouble {
  // Static, so the state set before a run is what every provider instance created during it
  // answers with.
  static inline std::vector<Boleto> boletos;
  static inline std::optional<Conta> conta = Conta();
  // Resets to one default slip and the default account, after the base double's own reset.
  static void Limpar() {
    LimparProvedor();
    boletos = {Boleto()};
    conta = Conta();
  }
  // Builds a fresh dataset from the current static state at each call.
  static std::unique_ptr<TnClientDataSet> InformBoleto() { return boleto::InformBoleto(boletos); }
  static std::unique_ptr<TnClientDataSet> CaixaConta() { return boleto::CaixaConta(conta); }
};

using ProvedorFalso = test::ProvedorBoletoFalso<Provedor>;

// The back side replaced: counts the modules, keeps the R values each run
// was given, prints 8, 9 and 10, and fails on the run asked.
struct Verso {
  // criados and liberados count constructions and destructions, and execucoes counts body runs.
  // falharNo is the run number that throws; 0 never matches, since the count reaches 1 on the
  // first run.
  static inline int criados = 0, liberados = 0, falharNo = 0, execucoes = 0;
  static inline std::vector<std::vector<std::string>> valores; // R1..R12 per run
  static void Limpar() {
    criados = liberados = falharNo = execucoes = 0;
    valores.clear();
  }
};

class VersoFalso : public TnDMReport {
public:
  VersoFalso() {
    ++Verso::criados;
    Report()->SetReportName(kVerso);
    // The body records R1 to R12 before the failure check, so a failing run still leaves its
    // values.
    Body = [](TnrwReport &r) {
      std::vector<std::string> rs;
      for (int i = 1; i <= 12; ++i)
        rs.push_back(r.GetParams()->GetValues("R" + std::to_string(i)));
      Verso::valores.push_back(rs);
      // With falharNo 2, the second run throws after recording and prints no section.
      if (++Verso::execucoes == Verso::falharNo)
        throw Exception("verso falhou");
      for (int s : {8, 9, 10})
        r.RepPrintSection(s);
    };
  }
  ~VersoFalso() override { ++Verso::liberados; }
};

// A date from day and month, with a default year.
inline TDateTime D(int d, int m, int y = 2025) { return EncodeDate(y, m, d); }

class BoletoTest : public test::ReportFixture {
protected:
  BoletoTest() : ReportFixture(kNome) {}
  // Provider and back-side state is static and outlives a test, so it is reset before each one.
  void SetUp() override {
    Provedor::Limpar();
    Verso::Limpar();
    // The slip provider's module name now creates the replaced provider.
    RegisterModule("TnTesDPGerarBoletoGrafico",
                   [] { return std::unique_ptr<TObject>(std::make_unique<ProvedorFalso>()); });
    db.insert("TIPOLOGRADOURO", "CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD", {{1, "Rua"}});
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{7, "SP", "São Paulo"}});
    // Company 2 has no logo.
    db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA, LOGOTIPOEMPRESA",
              {{1, "Centro", "PNG-logo"}, {2, "Norte", nullptr}});
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}, {2, 2, 1}});
    // Establishment 2 names municipality 99, which MUNICIPIO lacks.
    db.insert("ESTAB",
              "CODIGOEMPRESA, CODIGOESTAB, INSCRFEDERAL, CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, "
              "COMPLENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB, CODIGOMUNIC, SIGLAESTADO",
              {{1, 1, "11222333000181", 1, "das Flores", "100", "Sala 2", "Centro", "01001000", 7, "SP"},
               {2, 1, "99888777000166", 1, "Norte", "5", nullptr, "Vila", "30100000", 99, "MG"}});
  }
  // Puts the real provider class back under its name, drops any back side a test registered, and
  // clears the resolver before the base teardown.
  void TearDown() override {
    RegisterModuleClass<TnTesDPGerarBoletoGrafico>("TnTesDPGerarBoletoGrafico");
    UnregisterModule(kVerso);
    SetModuleResolver(nullptr);
    ReportFixture::TearDown();
  }

  // A run of office 1 with the slips given.
  TnrwRunRecord &slips(const std::vector<Boleto> &boletos, Params params = {}) {
    // The provider answers with these slips; office 1 is added to the parameters.
    Provedor::boletos = boletos;
    params.emplace("pCodigoEscrit", "1");
    return run(params);
  }

  // Registers the replaced back side under kVerso until TearDown removes it.
  void versoFalso() {
    RegisterModule(kVerso, [] { return std::unique_ptr<TObject>(std::make_unique<VersoFalso>()); });
  }

  // Reads a parameter's value from the session's report.
  std::string valor(const char *nome) { return sessao().Report().GetParams()->GetValues(nome); }
};

// Tokens joined by blanks, a run of one token as "token*count".
class Linha {
public:
  // Only consecutive equal tokens merge: "_", "_", "i", "_" becomes "_*2 i _".
  void operator+=(const std::string &t) {
    if (!tokens_.empty() && tokens_.back().first == t)
      ++tokens_.back().second;
    else
      tokens_.emplace_back(t, 1);
  }
  // Joined by blanks, with "*count" only when the count is above 1.
  std::string str() const {
    std::string out;
    for (const auto &[t, n] : tokens_)
      out += (out.empty() ? "" : " ") + t + (n > 1 ? "*" + std::to_string(n) : "");
    return out;
  }

private:
  std::vector<std::pair<std::string, int>> tokens_;
};

// The run as a line: sections (not the page headers), "E" for a page ended
// at once (other page ends by their kind), "[" and "]" around a back side,
// "!" for a message box.
inline std::string Fluxo(const TnrwRunRecord &r) {
  Linha out;
  for (const TnrwRunEvent &e : r.events) {
    std::string t;
    switch (e.kind) {
    case K::Section:
      // Section 1 becomes an empty token, so page headers are dropped.
      t = e.section == 1 ? "" : std::to_string(e.section);
      break;
    case K::PageEnd:
      // A page end detailed as immediate becomes E; any other detail text is used as the token.
      t = e.detail == "immediate" ? "E" : e.detail;
      break;
    case K::NestedBegin:
      t = "[";
      break;
    case K::NestedEnd:
      t = "]";
      break;
    case K::MessageBox:
      t = "!";
      break;
    // Other event kinds leave no token.
    default:
      break;
    }
    // Empty tokens, including a page end with no detail, are skipped.
    if (!t.empty())
      out += t;
  }
  return out.str();
}

// The slip sections of the run (8 and 9 of the report itself).
inline std::vector<const TnrwRunEvent *> Boletos(const TnrwRunRecord &r) {
  // Keeps only sections 8 and 9 of the main report, leaving out a back side's sections.
  std::vector<const TnrwRunEvent *> out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->report == kNome && (e->section == 8 || e->section == 9))
      out.push_back(e);
  return out;
}

} // namespace boleto
