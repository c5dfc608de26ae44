// One title, two documents: the remittance list and the graphic slip, each
// through its own provider on one database, show the same our-number, and
// leave out alike, naming it, a title whose our-number has no place on them.
#include "RemessaFixture.h"

#include "ReportSession.h"

using namespace remessa;

namespace {

class RemessaBoleto : public RemessaTest {
protected:
  void SetUp() override {
    RemessaTest::SetUp();
    db.exec("update CAIXACONTA set NUMEROAGENCIA = 456, NUMEROCONTA = 12345, DIGITOCONTA = '6', CARTEIRA = '09'");
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}});
    // The same number under bank 341 (account 3) and bank 237 (account 5).
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, "
              "CODIGOCAIXACONTA, NOSSONUMERO",
              {{1, "A270-2", 10, "2025-10-03", "2025-12-05", 1945.98, 1, 3, 192},
               {1, "B11", 10, "2025-10-03", "2025-12-05", 100.0, 1, 5, 192}});
  }

  // The our-number of the slip's only row, as its two places show it; the
  // run's messages go to `mensagens`.
  static std::string NoBoleto(const std::string &conta, std::vector<std::pair<int, std::string>> *mensagens = nullptr) {
    host::ReportSession boleto(host::PluginPath(test::PluginsDir(), "nTesORGerarBoletoGrafico"),
                               LoadDefinition(host::DefinitionPath(test::PluginsDir(), "nTesORGerarBoletoGrafico")));
    boleto.Report().GetParams()->SetValues("pCodigoEscrit", "1");
    boleto.Report().GetParams()->SetValues("pCodigoCaixaConta", conta);
    boleto.Run();
    if (mensagens)
      *mensagens = boleto.Report().Record().Messages();
    for (const TnrwRunEvent *e : boleto.Report().Record().Sections())
      if (e->section == 8)
        return V(*e, "PImpNossoNumero") + " " + V(*e, "PImpNossoNumeroSemDig") + "-" + V(*e, "PImpNossoNumeroSoDig");
    return "";
  }
};

} // namespace

TEST_F(RemessaBoleto, TheSlipShowsTheRemittancesOurNumber) {
  struct {
    const char *conta, *remessa, *boleto;
  } casos[] = {
      {"3", "109/00000192-9", "000001929 00000192-9"},     // bank 341: eight digits behind the wallet
      {"5", "000000001929", "000000001929 00000000192-9"}, // bank 237: eleven digits
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.conta);
    auto &r = run({{"pOrdem", "0"},
                   {"pRelatorioProcesso", ""},
                   {"pCodigoEscrit", "1"},
                   {"pContaCaixa", c.conta},
                   {"pCarteira", "109"}});
    std::string naRemessa;
    for (const TnrwRunEvent *e : r.Sections())
      if (e->section == 8)
        naRemessa += V(*e, "pImpNossoNumero");
    EXPECT_EQ(naRemessa, c.remessa);
    EXPECT_EQ(NoBoleto(c.conta), c.boleto);
  }
}

TEST_F(RemessaBoleto, ATitleWhoseOurNumberHasNoPlaceIsLeftOutOfBoth) {
  db.insert("CONTARECEBER",
            "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, "
            "CODIGOCAIXACONTA, NOSSONUMERO",
            {{1, "A271", 10, "2025-10-03", "2025-12-05", 50.0, 1, 3, 123456789}, // nine digits: not for bank 341
             {1, "A272", 10, "2025-10-03", "2025-12-05", 60.0, 1, 3, -5}});
  const std::string fora = "Nosso número fora do intervalo do boleto: ";
  const std::string a271 = fora + "123456789 (escritório 1, documento A271, cliente 10 - Alfa Ltda); ",
                    a272 = fora + "-5 (escritório 1, documento A272, cliente 10 - Alfa Ltda); ";
  auto &r = run({{"pOrdem", "0"},
                 {"pRelatorioProcesso", ""},
                 {"pCodigoEscrit", "1"},
                 {"pContaCaixa", "3"},
                 {"pCarteira", "109"}});
  EXPECT_EQ(Linhas(r),
            (std::vector<std::string>{"8 0010 Alfa Ltda|A270-2|109/00000192-9|03/10/2025|05/12/2025|1.945,98|0001 ",
                                      "9 1|1.945,98"}));
  EXPECT_EQ(r.Messages(), (std::vector<std::pair<int, std::string>>{{tmAviso, a272 + "título fora da remessa"},
                                                                    {tmAviso, a271 + "título fora da remessa"}}));
  std::vector<std::pair<int, std::string>> mensagens;
  EXPECT_EQ(NoBoleto("3", &mensagens), "000001929 00000192-9");
  EXPECT_EQ(mensagens, (std::vector<std::pair<int, std::string>>{{tmAviso, a271 + "boleto não impresso"},
                                                                 {tmAviso, a272 + "boleto não impresso"}}));
}
