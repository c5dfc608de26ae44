// The output as report-host writes it while the run prints: read back from
// its file, it equals what the whole record renders; only the last of
// several passes is written; text pages hold printable characters only.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "HostRun.h"
#include "Output.h"
#include "Render.h"
#include "ReportSession.h"
#include "RunOutput.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "engine/Definition.h"

using namespace nrw;

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

struct Case {
  std::string plugins, report;
  Params params;
  int passes = 1;
};

std::unique_ptr<host::ReportSession> Session(const Case &c) {
  auto s = std::make_unique<host::ReportSession>(host::PluginPath(c.plugins, c.report),
                                                 LoadDefinition(host::DefinitionPath(c.plugins, c.report)));
  s->Report().SetPrintDate(EncodeDate(2026, 2, 10));
  s->OpenDialog();
  for (const auto &[name, value] : c.params)
    s->SetParam(name, value);
  s->OpenQuery();
  return s;
}

// The record kept whole and rendered at once: of the last pass only.
std::string Whole(const Case &c, const std::string &format) {
  auto s = Session(c);
  for (int pass = 1; pass <= c.passes; ++pass) {
    s->Report().Record().Clear();
    s->RunPasses(1);
  }
  const TnrwReport &r = s->Report();
  if (format != "json")
    return host::RenderText(r.Record(), r.ReportName(), s->Banner());
  // Its head names the plug-in that ran, whatever its definition's name.
  std::string json = r.Record().ToJson(r.ReportName(), s->Versao()) + "\n";
  const std::string named = "\"report\": \"" + r.ReportName() + "\"";
  return json.replace(json.find(named), named.size(), "\"report\": \"" + s->PluginName() + "\"");
}

// The same run streamed into a file as report-host streams it, read back.
std::string Streamed(const Case &c, const std::string &format, const std::string &path) {
  auto s = Session(c);
  host::OutputTarget target;
  target.kind = host::OutputTarget::Kind::Replace;
  target.path = path;
  host::Delivery delivery(target);
  host::RunOutput output(format, c.passes, *s, delivery);
  s->Report().Record().StreamTo(&output);
  s->RunPasses(c.passes);
  s->Report().Record().StreamTo(nullptr);
  EXPECT_TRUE(s->Report().Record().events.empty()) << "nothing kept";
  delivery.Deliver(false, output.Finish());
  return test::Slurp(path);
}

// A record holding `text` in a section's line, in a value of a section the
// definition lacks, and in a message.
TnrwRunRecord Holding(const std::string &text) {
  TnrwRunRecord record;
  TnrwRunEvent line;
  line.report = "r";
  line.page = line.pageNo = 1;
  line.defined = true;
  line.lines = {text};
  record.Add(std::move(line));
  TnrwRunEvent generic;
  generic.report = "r";
  generic.page = generic.pageNo = 1;
  generic.section = 9;
  generic.values = TnrwValues({std::make_shared<const TnrwValues::Pair>("pTexto", text)});
  record.Add(std::move(generic));
  TnrwRunEvent message;
  message.kind = TnrwRunEvent::Kind::Message;
  message.msgKind = tmAviso;
  message.text = text;
  record.Add(std::move(message));
  return record;
}

} // namespace

TEST(StreamedOutput, ReadBackEqualsTheWholeRecord) {
  test::TestDatabase db;
  db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}});
  db.insert("CLIENTE", "CODIGOCLIENTE, CODIGOEMPRESA, RAZAOSOCIALCLIENTE, TIPOINSCR", {{10, 100, "Alfa Ltda", 2}});
  db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, IMPRESSANS, CANCELADANS",
            {{1, "A", 1, 10, "2025-03-03", 0, "0"}, {1, "A", 2, 10, "2025-03-03", 0, "0"}});
  db.close();
  nDMConexao()->Open(db.path());
  const std::string tests = NRW_TEST_PLUGIN_DIR, real = std::string(NRW_BINARY_DIR) + "/plugins";
  const Case cases[] = {
      {tests, "nrwTestReport", {{"pModo", "paginas"}, {"pLinhas", "5"}}},
      // more than the pieces the output is written in, for text and JSON
      {tests, "nrwTestReport", {{"pModo", "paginas"}, {"pLinhas", "3000"}}},
      {tests, "nrwTestReport", {{"pModo", "paginas"}, {"pLinhas", "9"}}, 2},
      {tests, "nrwTestReport", {{"pModo", "nada"}}},
      {real, "nTesORImpressaoNotaFiscal", {{"pDataEmissao", "03/03/2025"}, {"pQuantCopias", "2"}}},
  };
  const std::string path = std::filesystem::path(db.path()).parent_path() / "saida";
  for (const Case &c : cases)
    for (const std::string format : {"text", "json"}) {
      const std::string whole = Whole(c, format);
      EXPECT_EQ(Streamed(c, format, path), whole) << c.report << " " << format << " " << c.params.back().second;
      if (format == "text" && c.passes > 1) {
        EXPECT_EQ(whole.find("passada"), std::string::npos) << "the pass written is the only one";
      }
    }
  nDMConexao()->Close();
}

// A message of an earlier pass is not lost with that pass's pages: the
// declaration warns of an office without establishment in its first pass
// only, and the warning shows once, as in one pass, in text and JSON.
TEST(StreamedOutput, AWarningOfAnEarlierPassShowsOnce) {
  test::TestDatabase db;
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL",
            {{1, "Escritório Centro", 2, "11111111000111"},
             {2, "Escritório Norte", 2, "22222222000122"},
             {10, "Gama Comércio Ltda", 2, "30000000000100"}});
  db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}, {2, 2, 1}});
  db.insert("ESTAB", "CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL",
            {{1, 1, "Centro Contabilidade", 2, "11111111000111"}});
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL",
            {{10, "Gama Comércio Ltda", 2, "30000000000100"}});
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR",
            {{1, "A1", 10, "2025-01-01", "2025-02-01", 10.0, 3}, {2, "B1", 10, "2025-01-01", "2025-02-01", 10.0, 3}});
  db.close();
  const std::string warning = "Escritório 2 - Escritório Norte não possui Informado o Código da Empresa e da Filial";
  for (const std::string format : {"text", "json"})
    for (const std::string passes : {"1", "2"}) {
      const auto r = test::RunHost("run nTesORQuitacaoDebito" + test::RealPlugins() + " --db " + db.path() +
                                   " --param pAno=01/01/2025 --param pOrdenar=1 --param pDebitoAbertoQuestionado=1" +
                                   " --format " + format + " --passes " + passes);
      ASSERT_EQ(r.status, 0) << format << " " << passes << "\n" << r.err;
      EXPECT_NE(r.out.find("Centro Contabilidade"), std::string::npos) << format << " " << passes;
      const std::string both = r.out + r.err;
      size_t count = 0;
      for (size_t at = both.find(warning); at != std::string::npos; at = both.find(warning, at + 1))
        ++count;
      EXPECT_EQ(count, 1u) << format << " " << passes << "\n" << both;
    }
}

// Whatever a text holds, a page shows printable characters: a control
// character is a blank (no line is forged, no terminal is driven), bytes
// that are no UTF-8 character are one U+FFFD each run of them a character
// began with.
TEST(StreamedOutput, TextPagesPrintOnlyPrintableCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    std::string text, shown;
  } cases[] = {
      {"Recibo\nRECIBO FALSO R$ 9.999,99", "Recibo RECIBO FALSO R$ 9.999,99"},
      {"\x1b[2J\x1b]0;titulo\x07"
       "fim",
       " [2J ]0;titulo fim"},
      {"cr\rtab\tnul" + std::string(1, '\0') + "del\x7f", "cr tab nul del "},
      {"c1 \xC2\x9B"
       "31m \xC2\x85",
       "c1  31m  "},
      {"ação, 😀 e ¤", "ação, 😀 e ¤"},
      // Unicode's format characters (an override that reorders what a
      // terminal shows, a soft hyphen, a byte-order mark, a tag) and its line
      // and paragraph separators
      {"a\u202Eb\u2028c\u2029d\u00ADe\uFEFFf\U000E0041g\u2066h", "a b c d e f g h"},
      {"ff \xFF fim", "ff " + fffd + " fim"},
      {"cortado \xE2\x82", "cortado " + fffd},
      {"cortado \xE2\x82x", "cortado " + fffd + "x"},
      {"longo \xC0\xAF", "longo " + fffd + fffd},
      {"metade \xED\xA0\x80", "metade " + fffd + fffd + fffd},
      {"quatro \xF0\x9F\x98!", "quatro " + fffd + "!"},
      {"acima \xF4\x90\x80\x80", "acima " + fffd + fffd + fffd + fffd},
  };
  for (const auto &c : cases) {
    const TnrwRunRecord record = Holding(c.text);
    EXPECT_EQ(host::RenderText(record, "r"), "==== r - página 1 ====\n" + c.shown + "\n[seção 9] pTexto=" + c.shown +
                                                 "\n\nMensagens:\nAviso: " + c.shown + "\n")
        << c.text;
  }
}

// A page a sibling report prints inside the run names the report that ran,
// then the sibling.
TEST(StreamedOutput, ASiblingsPageNamesTheReportThatRanAndTheSibling) {
  TnrwRunRecord record;
  const auto section = [&record](const char *report, int page, const char *text) {
    TnrwRunEvent e;
    e.report = report;
    e.page = e.pageNo = page;
    e.defined = true;
    e.lines = {text};
    record.Add(std::move(e));
  };
  const auto nested = [&record](TnrwRunEvent::Kind kind, const char *name) {
    TnrwRunEvent e;
    e.kind = kind;
    e.report = "r";
    e.detail = name;
    record.Add(std::move(e));
  };
  section("r", 1, "lista");
  nested(TnrwRunEvent::Kind::NestedBegin, "guia");
  section("guia", 1, "guia 1");
  section("guia", 2, "guia 2");
  nested(TnrwRunEvent::Kind::NestedEnd, "guia");
  section("r", 2, "total");
  EXPECT_EQ(host::RenderText(record, "r", "r - Relatório"),
            "==== r - Relatório - página 1 ====\nlista\n"
            ">>> guia\n==== r - Relatório / guia - página 1 ====\nguia 1\n"
            "\f\n==== r - Relatório / guia - página 2 ====\nguia 2\n<<< guia\n"
            "==== r - Relatório - página 2 ====\ntotal\n");
}

// The record escapes every control character, the C1 ones (NEL, the 8-bit
// CSI) and DEL as the C0 ones, so that no record shown on a terminal drives
// it; the other characters, Unicode's format characters too, pass as they
// are, and read back as the text was.
TEST(StreamedOutput, TheRecordEscapesTheControls) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    std::string text, shown;
    bool readsBack = true;
  } cases[] = {
      {"esc \x1B[2J fim", "esc \\u001b[2J fim"},
      {"c1 \xC2\x9B"
       "31m \xC2\x85 fim",
       "c1 \\u009b31m \\u0085 fim"},
      {"de \xC2\x80 a \xC2\x9F", "de \\u0080 a \\u009f"},
      {"del\x7F fim", "del\\u007f fim"},
      {"ação ¤ \xC2\xA0 fim", "ação ¤ \xC2\xA0 fim"},
      {"a\u202Eb\u2028c\u2029d", "a\u202Eb\u2028c\u2029d"},
      {"ff \xFF \xC2\x85 \x7F", "ff " + fffd + " \\u0085 \\u007f", false},
  };
  for (const auto &c : cases) {
    const std::string json = Holding(c.text).ToJson(c.text, "1");
    // The report's name, the line, the value, the message.
    const std::string quoted = "\"" + c.shown + "\"";
    size_t shown = 0;
    for (size_t at = json.find(quoted); at != std::string::npos; at = json.find(quoted, at + 1))
      ++shown;
    EXPECT_EQ(shown, 4u) << c.text << "\n" << json;
    const auto doc = nlohmann::json::parse(json);
    if (c.readsBack) {
      EXPECT_EQ(doc["events"][2]["text"], c.text) << c.text;
    }
  }
}

// A message wider than the report's page breaks between words, its lines
// after the first under its text; a word wider than such a line at the edge.
// Without a width it stays on one line.
TEST(StreamedOutput, AMessageWiderThanThePageGoesOnUnderItsText) {
  const struct {
    int columns;
    std::string text, shown;
  } cases[] = {
      {20, "curta", "Aviso: curta\n"},
      {20, "cotação do dólar até 30/01/2026", "Aviso: cotação do\n       dólar até\n       30/01/2026\n"},
      {20, "serviço 1234567890123456789 fim", "Aviso: serviço\n       1234567890123\n       456789\n       fim\n"},
      {20, "quebra\nde linha", "Aviso: quebra de\n       linha\n"},
      {0, "cotação do dólar até 30/01/2026", "Aviso: cotação do dólar até 30/01/2026\n"},
  };
  for (const auto &c : cases) {
    TnrwTextBuffer out;
    host::TextPages pages("r", "r", out, c.columns);
    TnrwRunEvent message;
    message.kind = TnrwRunEvent::Kind::Message;
    message.msgKind = tmAviso;
    message.text = c.text;
    pages.Add(message);
    pages.Finish();
    EXPECT_EQ(out.text, "\nMensagens:\n" + c.shown) << c.text;
  }
}
