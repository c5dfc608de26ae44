// The graphic slip provider stand-in: made by name, the slips it selects and
// orders, the our-numbers it gives in memory, its two result sets with their
// columns, a sibling's extra columns and its errors.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ErroDe.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "providers/TnTesDPGerarBoletoGrafico.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"

using namespace nrw;

namespace {

using Params = std::map<std::string, std::string>;

// Office 1 at Rua das Flores 100, account 2 (bank 1, rates 1,5% and 2%),
// account 4 (bank 237, no rates). Receivables of office 1 and account 2:
// 123, 45, A1, A2 (no our-number), B1 (series B); A3 settled, A4 of account
// 4, A5 of office 2; Z1 of account 99, which the database lacks.
class BoletoProvider : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("TIPOLOGRADOURO", "CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD", {{1, "Rua"}});
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{7, "SP", "São Paulo"}, {8, "MG", "Uberaba"}});
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}});
    db.insert("ESTAB",
              "CODIGOEMPRESA, CODIGOESTAB, INSCRFEDERAL, CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, "
              "COMPLENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB, CODIGOMUNIC, SIGLAESTADO",
              {{1, 1, "11222333000181", 1, "das Flores", "100", "Sala 2", "Centro", "01001000", 7, "SP"}});
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
    db.insert("CLIENTE",
              "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, INSCRFEDERAL, LOGRADCLIENTE, ENDERECOCLIENTE, NUMENDERCLIENTE, "
              "COMPLENDERCLIENTE, BAIRROENDERCLIENTE, CEPENDERCLIENTE, DDDFONECLIENTE, NUMEROFONECLIENTE, "
              "CODIGOMUNIC, SIGLAESTADO",
              {{10, "Beta Ltda", "44555666000172", "Av.", "Brasil", "9", "Loja 1", "Jardins", "01400000", "11",
                "55551234", 7, "SP"},
               {20, "Alfa SA", "1234567890", nullptr, "Sem Número", nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, 8, "MG"}});
    db.insert("CAIXACONTA",
              "CODIGOCAIXACONTA, CODIGOBANCO, PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA, NUMEROAGENCIA, "
              "DIGITOAGENCIA, NUMEROCONTA, DIGITOCONTA, CODIGOCEDENTE, POSTOBENEFICIARIO, CARTEIRA",
              {{2, 1, 1.5, 2.0, 1234, "5", 105467, "8", "3128557", nullptr, "17"},
               {4, 237, nullptr, nullptr, 2233, "1", 7788, "0", "22330007788", "01", "09"}});
    db.insert("SERVICONOTACOMPLEM", "CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO", {{1, "A", 1, "202400000123"}});
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
              "STATUSCR, CODIGOCAIXACONTA, NOSSONUMERO",
              {{1, "A1", 10, "A", 1, "2025-02-01", "2025-03-10", 100.0, 1, 2, 7},
               {1, "A2", 20, "A", 2, "2025-02-02", "2025-03-05", 200.0, nullptr, 2, nullptr},
               {1, "123", 10, nullptr, nullptr, "2025-01-15", "2025-04-01", 50.0, 2, 2, nullptr},
               {1, "45", 20, nullptr, nullptr, "2025-01-10", "2025-02-20", 45.5, 1, 2, 9},
               {1, "B1", 10, "B", 5, "2025-03-01", "2025-03-20", 80.0, 1, 2, 11},
               {1, "A3", 10, "A", 3, "2025-02-01", "2025-03-10", 300.0, 3, 2, 5},
               {1, "A4", 10, "A", 4, "2025-02-01", "2025-03-10", 400.0, 1, 4, 6},
               {2, "A5", 10, "A", 6, "2025-02-01", "2025-03-10", 600.0, 1, 2, 8},
               {1, "Z1", 10, "Z", 1, "2025-02-01", "2025-03-10", 10.0, 1, 99, 3}});
    db.close();
    nDMConexao()->Open(db.path());
  }
  void TearDown() override {
    nDMConexao()->SetStatementLog(nullptr);
    nDMConexao()->Close();
  }

  static std::unique_ptr<TnDMPowerParam> provider(const Params &params) {
    auto p = ModuleAs<TnDMPowerParam>(CriarDMNovo("TnTesDPGerarBoletoGrafico"));
    for (const auto &[name, value] : params)
      p->Params()->Param(name)->SetValue(value);
    return p;
  }

  static TnClientDataSet &set(TnDMPowerParam &p, const char *name) {
    auto *ds = dynamic_cast<TnClientDataSet *>(p.FindComponent(name));
    if (!ds)
      throw Exception(std::string("no ") + name);
    return *ds;
  }

  // "<document>:<our-number>" of each slip, in order.
  static std::string slips(TnDMPowerParam &p) {
    TnClientDataSet &ds = set(p, "cdsInformBoleto");
    std::string out;
    for (ds.First(); !ds.Eof(); ds.Next())
      out += (out.empty() ? "" : ",") + ds.FieldByName("NumeroDcto")->AsString() + ":" +
             ds.FieldByName("NossoNumero")->AsString();
    return out;
  }

  test::TestDatabase db;
};

const Params kBase = {{"pCodigoEscrit", "1"}, {"pCodigoCaixaConta", "2"}};

Params With(Params p, const Params &more) {
  for (const auto &[k, v] : more)
    p[k] = v;
  return p;
}

} // namespace

TEST_F(BoletoProvider, RegisteredUnderItsClassNameAtLoad) {
  EXPECT_TRUE(ModuleRegistered("TnTesDPGerarBoletoGrafico"));
  auto p = provider({});
  EXPECT_NE(dynamic_cast<TnTesDPGerarBoletoGrafico *>(p.get()), nullptr);
  EXPECT_EQ(p->Params()->Count(), 24);
}

TEST_F(BoletoProvider, SelectsOrdersAndNumbers) {
  struct Case {
    const char *what;
    Params extra;
    const char *slips;
  } cases[] = {
      {"document order", {}, "123:000000000019,45:000000000094,A1:000000000078,A2:000000000027,B1:000000000116"},
      {"order 1",
       {{"pOrdem", "1"}},
       "123:000000000019,45:000000000094,A1:000000000078,A2:000000000027,B1:000000000116"},
      {"client name",
       {{"pOrdem", "2"}},
       "45:000000000094,A2:000000000019,123:000000000027,A1:000000000078,B1:000000000116"},
      {"due date",
       {{"pOrdem", "3"}},
       "45:000000000094,A2:000000000019,A1:000000000078,B1:000000000116,123:000000000027"},
      {"numbered from pNossoNumero",
       {{"pNossoNumero", " 500 "}},
       "123:000000005002,45:000000000094,A1:000000000078,A2:000000005010,B1:000000000116"},
      {"client list", {{"pCodigoCliente", "20"}}, "45:000000000094,A2:000000000019"},
      {"client range", {{"pCodigoCliente", "1-15"}}, "123:000000000019,A1:000000000078,B1:000000000116"},
      {"series", {{"pSerieNS", "A"}}, "A1:000000000078,A2:000000000019"},
      {"invoices", {{"pNotaInicial", "2"}, {"pNotaFinal", "5"}}, "A2:000000000019,B1:000000000116"},
      {"documents as numbers", {{"pNumeroDctoInicial", "100"}, {"pNumeroDctoFinal", "200"}}, "123:000000000019"},
      {"documents from", {{"pNumeroDctoInicial", "9"}}, "123:000000000019,45:000000000094"},
      {"parameters held, not used",
       {{"pParcelaInicial", "3"}, {"pCobranca", "x"}, {"pByte", "1"}, {"pBoletoGrafico", "2"}},
       "123:000000000019,45:000000000094,A1:000000000078,A2:000000000027,B1:000000000116"},
      {"nothing", {{"pSerieNS", "Q"}}, ""},
  };
  for (const auto &c : cases) {
    auto p = provider(With(kBase, c.extra));
    p->Executar();
    EXPECT_EQ(slips(*p), c.slips) << c.what;
  }
}

TEST_F(BoletoProvider, SlipAndAccountColumns) {
  auto p = provider(With(kBase, {{"pSerieNS", "A"}, {"pNotaFinal", "1"}}));
  p->Executar();
  TnClientDataSet &ib = set(*p, "cdsInformBoleto");
  ASSERT_EQ(ib.RecordCount(), 1);
  std::string row;
  for (int i = 0; i < ib.FieldCount(); ++i)
    row += ib.Fields(i)->FieldName() + "=" + ib.Fields(i)->AsString() + "\n";
  EXPECT_EQ(row, "DataDocumento=01/02/2025\n"
                 "NumeroDcto=A1\n"
                 "DataVencimento=10/03/2025\n"
                 "ValorDocumento=100\n"
                 "Sacado=Beta Ltda\n"
                 "CodigoClienteTxt=10\n"
                 "InscrFederalSacado=44555666000172\n"
                 "LogradSacado=Av.\n"
                 "EnderSacado=Brasil\n"
                 "NumEnderSacado=9\n"
                 "ComplEnderSacado=Loja 1\n"
                 "BairroEnderSacado=Jardins\n"
                 "CepEnderSacado=01400000\n"
                 "DDDSacado=11\n"
                 "FoneSacado=55551234\n"
                 "EstadoSacado=SP\n"
                 "MunicSacado=São Paulo\n"
                 "NossoNumero=000000000078\n"
                 "EnderEscritorio=Rua das Flores, 100, Sala 2 - Centro - São Paulo/SP - CEP 01001000\n"
                 "LinhaDigitavel=00191.23413 70000.000003 07010.546708 1 10160000010000\n"
                 "CodigoBarra=00191101600000100001234170000000000701054670\n"
                 "NomeEscritorio=Escritório Centro\n"
                 "InscrFederalCedente=11222333000181\n"
                 "DigitaoCobranca=001-9\n"
                 "NumeroNS=1\n"
                 "SerieNS=A\n"
                 "Carteira=17\n"
                 "ConvenioBescTRX=\n"
                 "NfseNumero=202400000123\n");
  EXPECT_TRUE(ib.FieldByName("ConvenioBescTRX")->IsNull());

  TnClientDataSet &cc = set(*p, "cdsCaixaConta");
  ASSERT_EQ(cc.RecordCount(), 1);
  row.clear();
  for (int i = 0; i < cc.FieldCount(); ++i)
    row += cc.Fields(i)->FieldName() + "=" + cc.Fields(i)->AsString() + "|";
  EXPECT_EQ(row, "TaxaJuroConta=1,5|TaxaMultaConta=2|CodigoBanco=1|NumeroAgencia=1234|DigitoAgencia=5|"
                 "PostoBeneficiario=|NumeroConta=105467|DigitoConta=8|CodigoCedente=3128557|");
}

TEST_F(BoletoProvider, WalletRatesAndMissingData) {
  // pCarteira overrides the account's wallet; an account without rates answers them empty.
  auto p = provider({{"pCodigoEscrit", "1"}, {"pCodigoCaixaConta", "4"}, {"pCarteira", "06"}});
  p->Executar();
  EXPECT_EQ(set(*p, "cdsInformBoleto").FieldByName("Carteira")->AsString(), "06");
  EXPECT_EQ(set(*p, "cdsInformBoleto").FieldByName("CodigoBarra")->AsString().substr(23, 2), "06");
  TnClientDataSet &cc = set(*p, "cdsCaixaConta");
  EXPECT_EQ(cc.FieldByName("TaxaJuroConta")->AsString(), "");
  EXPECT_EQ(cc.FieldByName("TaxaMultaConta")->AsString(), "");
  EXPECT_EQ(cc.FieldByName("PostoBeneficiario")->AsString(), "01");

  // Slips of an account the database lacks: no bank, agency nor account for the bar code.
  p = provider({{"pCodigoEscrit", "1"}, {"pCodigoCaixaConta", "99"}});
  EXPECT_EQ(test::ErroDe([&] { p->Executar(); }),
            "erro: Boletos da conta caixa 99 (não cadastrada): o banco está em branco, e o código de barras começa "
            "por ele");

  // No slip: both sets, both empty.
  p = provider({{"pCodigoEscrit", "3"}, {"pCodigoCaixaConta", "2"}});
  p->Executar();
  EXPECT_EQ(set(*p, "cdsInformBoleto").RecordCount(), 0);
  EXPECT_EQ(set(*p, "cdsCaixaConta").RecordCount(), 0);

  // A payer without municipality, street number or phone.
  p = provider(With(kBase, {{"pSerieNS", "A"}, {"pNotaInicial", "2"}}));
  p->Executar();
  TnClientDataSet &ib = set(*p, "cdsInformBoleto");
  EXPECT_EQ(ib.FieldByName("Sacado")->AsString(), "Alfa SA");
  EXPECT_EQ(ib.FieldByName("MunicSacado")->AsString(), "Uberaba");
  EXPECT_TRUE(ib.FieldByName("NumEnderSacado")->IsNull());
  EXPECT_TRUE(ib.FieldByName("NfseNumero")->IsNull());
}

// A bank that is blank or has no slip layout, and an agency, account or
// wallet that is blank, 0, or does not fit its place in the bar code's free
// field, refuse the slips, naming the cash account, its bank account and the
// part; one that fits gives its slips.
TEST_F(BoletoProvider, AnAccountOrWalletBlankOrWithoutRoomInTheBarCodeIsRefused) {
  struct Case {
    const char *what, *conta; // the account's columns as an update sets them
    Params extra;
    const char *erro;
  } cases[] = {
      {"bank 033's account of eight digits",
       "CODIGOBANCO = 33, NUMEROAGENCIA = 789, DIGITOAGENCIA = '2', NUMEROCONTA = 13000456, DIGITOCONTA = '1', "
       "CARTEIRA = '01'",
       {},
       "erro: Boletos da conta caixa 2 (banco 033, agência 789-2, conta 13000456-1): a conta \"13000456\" não cabe "
       "no campo livre do código de barras, que lhe reserva 7 dígitos"},
      {"bank 104's wallet of letters",
       "CODIGOBANCO = 104, NUMEROAGENCIA = 1601, DIGITOAGENCIA = '0', NUMEROCONTA = 3004, DIGITOCONTA = '5', "
       "CARTEIRA = 'RG'",
       {},
       "erro: Boletos da conta caixa 2 (banco 104, agência 1601-0, conta 3004-5): a carteira \"RG\" não cabe no "
       "campo livre do código de barras, que lhe reserva 2 dígitos"},
      {"a wallet typed with three digits",
       "CODIGOBANCO = 1, NUMEROAGENCIA = 1234, DIGITOAGENCIA = null, NUMEROCONTA = 105467, DIGITOCONTA = '8', "
       "CARTEIRA = '17'",
       {{"pCarteira", "109"}},
       "erro: Boletos da conta caixa 2 (banco 001, agência 1234, conta 105467-8): a carteira \"109\" não cabe no "
       "campo livre do código de barras, que lhe reserva 2 dígitos"},
      {"no agency",
       "CODIGOBANCO = 1, NUMEROAGENCIA = null, DIGITOAGENCIA = null, NUMEROCONTA = 105467, DIGITOCONTA = '8', "
       "CARTEIRA = '17'",
       {},
       "erro: Boletos da conta caixa 2 (banco 001, agência em branco, conta 105467-8): a agência está em branco, e o "
       "campo livre do código de barras lhe reserva 4 dígitos"},
      {"no account",
       "CODIGOBANCO = 237, NUMEROAGENCIA = 2233, DIGITOAGENCIA = '1', NUMEROCONTA = null, DIGITOCONTA = null, "
       "CARTEIRA = '09'",
       {},
       "erro: Boletos da conta caixa 2 (banco 237, agência 2233-1, conta em branco): a conta está em branco, e o "
       "campo livre do código de barras lhe reserva 7 dígitos"},
      {"no wallet, none given",
       "CODIGOBANCO = 237, NUMEROAGENCIA = 2233, DIGITOAGENCIA = '1', NUMEROCONTA = 7788, DIGITOCONTA = '0', "
       "CARTEIRA = null",
       {},
       "erro: Boletos da conta caixa 2 (banco 237, agência 2233-1, conta 7788-0): a carteira está em branco, e o "
       "campo livre do código de barras lhe reserva 2 dígitos"},
      {"a wallet of blanks, a blank one given",
       "CODIGOBANCO = 237, NUMEROAGENCIA = 2233, DIGITOAGENCIA = '1', NUMEROCONTA = 7788, DIGITOCONTA = '0', "
       "CARTEIRA = '  '",
       {{"pCarteira", " "}},
       "erro: Boletos da conta caixa 2 (banco 237, agência 2233-1, conta 7788-0): a carteira está em branco, e o "
       "campo livre do código de barras lhe reserva 2 dígitos"},
      {"an account of 0",
       "CODIGOBANCO = 1, NUMEROAGENCIA = 1234, DIGITOAGENCIA = '5', NUMEROCONTA = 0, DIGITOCONTA = '8', "
       "CARTEIRA = '17'",
       {},
       "erro: Boletos da conta caixa 2 (banco 001, agência 1234-5, conta 0-8): a conta \"0\" é zero, número que "
       "nenhum banco dá"},
      {"an agency of 0",
       "CODIGOBANCO = 237, NUMEROAGENCIA = 0, DIGITOAGENCIA = '1', NUMEROCONTA = 7788, DIGITOCONTA = '0', "
       "CARTEIRA = '09'",
       {},
       "erro: Boletos da conta caixa 2 (banco 237, agência 0-1, conta 7788-0): a agência \"0\" é zero, número que "
       "nenhum banco dá"},
      {"a wallet of 0 in the account",
       "CODIGOBANCO = 237, NUMEROAGENCIA = 2233, DIGITOAGENCIA = '1', NUMEROCONTA = 7788, DIGITOCONTA = '0', "
       "CARTEIRA = '00'",
       {},
       "erro: Boletos da conta caixa 2 (banco 237, agência 2233-1, conta 7788-0): a carteira \"00\" é zero, número "
       "que nenhum banco dá"},
      {"a wallet of 0 given",
       "CODIGOBANCO = 237, NUMEROAGENCIA = 2233, DIGITOAGENCIA = '1', NUMEROCONTA = 7788, DIGITOCONTA = '0', "
       "CARTEIRA = '09'",
       {{"pCarteira", "0"}},
       "erro: Boletos da conta caixa 2 (banco 237, agência 2233-1, conta 7788-0): a carteira \"0\" é zero, número "
       "que nenhum banco dá"},
      {"a cash account without a bank",
       "CODIGOBANCO = null, NUMEROAGENCIA = 1234, DIGITOAGENCIA = '5', NUMEROCONTA = 105467, DIGITOCONTA = '8', "
       "CARTEIRA = '17'",
       {},
       "erro: Boletos da conta caixa 2 (banco em branco, agência 1234-5, conta 105467-8): o banco está em branco, e "
       "o código de barras começa por ele"},
      {"a bank the slips do not lay out",
       "CODIGOBANCO = 999, NUMEROAGENCIA = 1234, DIGITOAGENCIA = '5', NUMEROCONTA = 105467, DIGITOCONTA = '8', "
       "CARTEIRA = '17'",
       {},
       "erro: Boletos da conta caixa 2 (banco 999, agência 1234-5, conta 105467-8): o banco 999 não tem leiaute de "
       "boleto"},
      {"no wallet in the account, one given",
       "CODIGOBANCO = 237, NUMEROAGENCIA = 2233, DIGITOAGENCIA = '1', NUMEROCONTA = 7788, DIGITOCONTA = '0', "
       "CARTEIRA = null",
       {{"pCarteira", "09"}},
       ""},
      {"the account and wallet that fit",
       "CODIGOBANCO = 33, NUMEROAGENCIA = 789, DIGITOAGENCIA = '2', NUMEROCONTA = 3000456, DIGITOCONTA = '1', "
       "CARTEIRA = '01'",
       {},
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    nDMConexao()->ExecuteCommand(std::string("update CAIXACONTA set ") + c.conta + " where CODIGOCAIXACONTA = 2");
    // The slips on pre-printed forms share the checks; they take no wallet of their own.
    for (const char *classe : {"TnTesDPGerarBoletoGrafico", "TnTesDPGerarBoleto"}) {
      if (!c.extra.empty() && std::string(classe) == "TnTesDPGerarBoleto")
        continue;
      auto p = ModuleAs<TnDMPowerParam>(CriarDMNovo(classe));
      for (const auto &[name, value] : With(kBase, c.extra))
        p->Params()->Param(name)->SetValue(value);
      EXPECT_EQ(test::ErroDe([&] { p->Executar(); }), c.erro) << classe;
    }
  }
}

// A title whose value no bar code holds gets no slip and no our-number (the
// next title without one takes it); the report the provider was handed is
// warned, naming the office, the document and the client, and the other
// slips are made. Without a report the run stops with the same words.
TEST_F(BoletoProvider, ATitleWhoseValueNoBarCodeHoldsIsLeftOutAndNamed) {
  nDMConexao()->ExecuteCommand("update CONTARECEBER set VALORCR = -10 where NUMERODCTOCR = '123'");
  nDMConexao()->ExecuteCommand("update CONTARECEBER set VALORCR = 100000000 where NUMERODCTOCR = '45'");
  nDMConexao()->ExecuteCommand("update CONTARECEBER set VALORCR = 99999999.99 where NUMERODCTOCR = 'A1'");
  const std::vector<std::pair<int, std::string>> avisos = {
      {tmAviso, "Valor fora do código de barras: -10,00 (escritório 1, documento 123, cliente 10 - Beta Ltda); "
                "boleto não impresso, nada registrado para o título"},
      {tmAviso, "Valor fora do código de barras: 100.000.000,00 (escritório 1, documento 45, cliente 20 - Alfa SA); "
                "boleto não impresso, nada registrado para o título"}};
  for (const char *classe : {"TnTesDPGerarBoletoGrafico", "TnTesDPGerarBoleto"}) {
    SCOPED_TRACE(classe);
    TnrwReport relatorio;
    auto p = ModuleAs<TnDMPowerParam>(CriarDMNovo(classe));
    for (const auto &[name, value] : With(kBase, {{"pRelatorioProcesso", ReferenceText(&relatorio)}}))
      p->Params()->Param(name)->SetValue(value);
    p->Executar();
    EXPECT_EQ(slips(*p), "A1:000000000078,A2:000000000019,B1:000000000116");
    EXPECT_EQ(relatorio.Record().Messages(), avisos);

    p->Params()->Param("pRelatorioProcesso")->SetValue("");
    EXPECT_EQ(test::ErroDe([&] { p->Executar(); }),
              "erro: Valor fora do código de barras: -10,00 (escritório 1, documento 123, cliente 10 - Beta Ltda)");
  }
}

// A title whose own our-number has no place on its bank's slip (below 0,
// beyond 11 digits, or 8 for bank 341) is left out as one whose value does
// not fit: named in a warning, the others printed. A number given from
// pNossoNumero that outgrows the width still stops the run.
TEST_F(BoletoProvider, ATitleWhoseOurNumberDoesNotFitIsLeftOutAndNamed) {
  struct Case {
    const char *what;
    int banco;
    const char *sql; // the title's number
    Params extra;
    const char *slips, *aviso; // aviso: the warning, or the error of a run without a report
  } cases[] = {
      {"a negative number",
       1,
       "update CONTARECEBER set NOSSONUMERO = -5 where NUMERODCTOCR = '45'",
       {},
       "123:000000000019,A1:000000000078,A2:000000000027,B1:000000000116",
       "Nosso número fora do intervalo do boleto: -5 (escritório 1, documento 45, cliente 20 - Alfa SA)"},
      {"bank 341's eight digits",
       341,
       "update CONTARECEBER set NOSSONUMERO = 2147483647 where NUMERODCTOCR = 'A1'",
       {},
       "123:000000019,45:000000094,A2:000000027,B1:000000116",
       "Nosso número fora do intervalo do boleto: 2147483647 (escritório 1, documento A1, cliente 10 - Beta Ltda)"},
      {"the widest for the other banks",
       1,
       "update CONTARECEBER set NOSSONUMERO = 2147483647 where NUMERODCTOCR = 'A1'",
       {},
       "123:000000000019,45:000000000094,A1:021474836471,A2:000000000027,B1:000000000116",
       nullptr},
      {"numbered past the width from pNossoNumero",
       1,
       nullptr,
       {{"pNossoNumero", "99999999999"}},
       nullptr,
       "Nosso número fora do intervalo do boleto: 100000000000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    nDMConexao()->ExecuteCommand("update CONTARECEBER set NOSSONUMERO = case NUMERODCTOCR when 'A1' then 7 when '45' "
                                 "then 9 when 'B1' then 11 else null end where CODIGOCAIXACONTA = 2");
    nDMConexao()->ExecuteCommand("update CAIXACONTA set CODIGOBANCO = " + std::to_string(c.banco) +
                                 " where CODIGOCAIXACONTA = 2");
    if (c.sql)
      nDMConexao()->ExecuteCommand(c.sql);
    for (const char *classe : {"TnTesDPGerarBoletoGrafico", "TnTesDPGerarBoleto"}) {
      SCOPED_TRACE(classe);
      TnrwReport relatorio;
      auto p = ModuleAs<TnDMPowerParam>(CriarDMNovo(classe));
      for (const auto &[name, value] : With(kBase, c.extra))
        p->Params()->Param(name)->SetValue(value);
      p->Params()->Param("pRelatorioProcesso")->SetValue(ReferenceText(&relatorio));
      if (!c.slips) {
        EXPECT_EQ(test::ErroDe([&] { p->Executar(); }), std::string("erro: ") + c.aviso);
        continue;
      }
      p->Executar();
      EXPECT_EQ(slips(*p), c.slips);
      std::vector<std::pair<int, std::string>> avisos;
      if (c.aviso)
        avisos.emplace_back(tmAviso, std::string(c.aviso) + "; boleto não impresso");
      EXPECT_EQ(relatorio.Record().Messages(), avisos);
      if (!c.aviso)
        continue;
      p->Params()->Param("pRelatorioProcesso")->SetValue("");
      EXPECT_EQ(test::ErroDe([&] { p->Executar(); }), std::string("erro: ") + c.aviso);
    }
  }
}

TEST_F(BoletoProvider, RunAgainReplacesTheSets) {
  auto p = provider(kBase);
  p->Executar();
  p->Params()->Param("pSerieNS")->SetValue("B");
  p->Executar();
  EXPECT_EQ(slips(*p), "B1:000000000116");
  EXPECT_EQ(p->ComponentCount(), 2);
}

TEST_F(BoletoProvider, BadParametersNameTheParameterBeforeAnyQuery) {
  struct Case {
    Params params;
    const char *message;
  } cases[] = {
      {{{"pCodigoCaixaConta", "2"}}, "Boletos: informe pCodigoEscrit."},
      {{{"pCodigoEscrit", "1"}, {"pCodigoCaixaConta", "2 or 1=1"}},
       "Boletos: pCodigoCaixaConta '2 or 1=1' não é um número inteiro."},
      {With(kBase, {{"pNotaInicial", "x"}}), "Boletos: pNotaInicial 'x' não é um número inteiro."},
      {With(kBase, {{"pNumeroDctoFinal", "12a"}}), "Boletos: pNumeroDctoFinal '12a' não é um número inteiro."},
      {With(kBase, {{"pNossoNumero", "1'0"}}), "Boletos: pNossoNumero '1'0' não é um número inteiro."},
      {With(kBase, {{"pCodigoCliente", "1;x"}}), nullptr},
  };
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  for (const auto &c : cases) {
    auto p = provider(c.params);
    try {
      p->Executar();
      ADD_FAILURE() << (c.message ? c.message : "client list");
    } catch (const EConvertError &) {
      EXPECT_EQ(c.message, nullptr);
    } catch (const EnParam &e) { // the user's value: the host names it and exits 2
      EXPECT_EQ(std::string(e.what()), c.message ? c.message : "");
      EXPECT_NE(std::string(c.message ? c.message : "").find(" " + e.ParamName()), std::string::npos) << e.ParamName();
    }
    EXPECT_EQ(p->ComponentCount(), 0);
  }
  EXPECT_TRUE(log.empty());
}

namespace {

// A sibling with its own parameters and one column more.
class Irmao : public TnTesDPGerarBoletoGrafico {
public:
  Irmao() : TnTesDPGerarBoletoGrafico({"pCodigoEscrit", "pCodigoCaixaConta", "pNossoNumeroFinal"}) {}
  std::vector<std::pair<std::string, std::string>> ColunasAdicionais() const override {
    return {{"NomeMunicSacado", "MunicSacado"}};
  }
};

} // namespace

TEST_F(BoletoProvider, ASiblingAddsColumnsAndReadsTheParametersItHas) {
  Irmao p;
  p.Params()->Param("pCodigoEscrit")->SetValue("1");
  p.Params()->Param("pCodigoCaixaConta")->SetValue("2");
  p.Executar();
  TnClientDataSet &ib = set(p, "cdsInformBoleto");
  EXPECT_EQ(ib.RecordCount(), 5);
  EXPECT_EQ(ib.Fields(ib.FieldCount() - 1)->FieldName(), "NomeMunicSacado");
  ib.First();
  EXPECT_EQ(ib.FieldByName("NomeMunicSacado")->AsString(), "São Paulo");
  EXPECT_EQ(ib.FieldByName("Carteira")->AsString(), "17") << "no pCarteira: the account's wallet";
}

// The pre-printed forms' provider: its own 17 parameters, the graphic
// selection, and the payer's municipality once more as NomeMunicSacado.
TEST_F(BoletoProvider, ThePrePrintedProviderTakesItsSeventeenParameters) {
  auto p = ModuleAs<TnDMPowerParam>(CriarDMNovo("TnTesDPGerarBoleto"));
  std::vector<std::string> nomes;
  for (int i = 0; i < p->Params()->Count(); ++i)
    nomes.push_back(p->Params()->Items(i)->Name());
  EXPECT_EQ(nomes, (std::vector<std::string>{"pCodigoEscrit", "pCodigoCliente", "pFiltroCliente", "pCodigoCaixaConta",
                                             "pSerieNS", "pNotaInicial", "pNotaFinal", "pNumeroDctoInicial",
                                             "pNumeroDctoFinal", "pNossoNumero", "pNossoNumeroInicial",
                                             "pNossoNumeroFinal", "pOrdem", "pBoletoGrafico", "pBoletoPreImpresso",
                                             "pRelatorioProcesso", "pBancoValidar"}));
  for (const auto &[name, value] : With(kBase, {{"pOrdem", "2"}, {"pNossoNumero", "70"}}))
    p->Params()->Param(name)->SetValue(value);
  p->Executar();
  EXPECT_EQ(slips(*p), "45:000000000094,A2:000000000701,123:000000000710,A1:000000000078,B1:000000000116");
  TnClientDataSet &ib = set(*p, "cdsInformBoleto");
  ib.First();
  EXPECT_EQ(ib.FieldByName("NomeMunicSacado")->AsString(), "Uberaba");
  EXPECT_EQ(ib.FieldByName("Carteira")->AsString(), "17") << "the account's wallet";
  EXPECT_EQ(set(*p, "cdsCaixaConta").FieldByName("TaxaJuroConta")->AsString(), "1,5");
}
