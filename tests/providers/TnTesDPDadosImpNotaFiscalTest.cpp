// The invoice-print data provider stand-in on a small database: the
// invoices an office run selects and what each carries, the items' order,
// the client companies' taxes, the previous balance and the partial receipt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestDatabase.h"
#include "app/Conexao.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "providers/TnTesDPDadosImpNotaFiscal.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace nrw;

namespace {

class ProvedorImpNotaFiscal : public ::testing::Test {
protected:
  test::TestDatabase db;
  std::unique_ptr<TnDMPowerParam> provedor;

  void SetUp() override {
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}, {2, 2, 1}});
    db.insert("ESTAB", "CODIGOEMPRESA, CODIGOESTAB, INSCRESTAD, INSCRMUNIC, CODIGOMUNIC, SIGLAESTADO",
              {{1, 1, nullptr, "111", 7, "MG"},
               {100, 1, "ISENTO", "555", nullptr, nullptr},
               {100, 2, "123.456", "777", nullptr, nullptr}});
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC",
              {{7, "MG", "Belo Horizonte"}, {1, "SP", "São Paulo"}});
    db.insert("CLIENTE",
              "CODIGOCLIENTE, CODIGOEMPRESA, RAZAOSOCIALCLIENTE, TIPOINSCR, CODIGOMUNIC, SIGLAESTADO, "
              "EMAILCLIENTE",
              {{10, 100, "Alfa Ltda", 2, 1, "SP", "alfa@x.com"}, {20, 200, "Beta Ana", 1, nullptr, nullptr, nullptr}});
    // Client 10 is known by its second establishment.
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB", {{10, 100, 2}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA",
              {{7, "Banco", 1.5, 2.0}, {8, "Caixa", nullptr, nullptr}});
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA", {{1, 10, 8}, {1, 20, 8}});
    db.insert("CFGESCRITORIO", "CODIGOESCRIT, NATUREZAOPERACAO, REGIMEESPECIALTRIBUTACAO, SITUACAOTRIBUTARIAIPM",
              {{1, 1, 6, "T"}});
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, CANCELADANS, IMPRESSANS, "
              "VALORSERVICO, VALORBONIF, VALORISS, VALORISSRETIDO, VALORIRRF, BASEIRRF, VALORPIS, BASEPIS, "
              "CODIGOCAIXACONTA",
              {{1, "B", 1, 10, "2025-03-03", 2, "0", 0, 1000.0, 100.0, 18.0, 18.0, 15.0, 1000.0, 6.5, 1000.0, nullptr},
               {1, "A", 2, 20, "2025-03-03", 1, "0", 1, 500.0, 0.0, 10.0, 0.0, 0.0, 0.0, 0.0, 0.0, 7},
               {1, "A", 1, 10, "2025-03-04", 2, "0", 0, nullptr, nullptr, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, nullptr},
               {1, "A", 3, 10, "2025-03-03", 2, "1", 0, 100.0, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0, 0.0, nullptr},
               {2, "A", 1, 10, "2025-03-03", 2, "0", 0, 100.0, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0, 0.0, nullptr}});
    db.insert("SERVICONOTACOMPLEM", "CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO, NFSECODIGOVERIF",
              {{1, "B", 1, "2025000001", "V1-00001"}});
    // B 1 in two installments: the one due first gives the receivable columns.
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAVCTOCR, VALORCR, CODIGOCAIXACONTA",
              {{1, "B1-2", 10, "B", 1, "2025-05-10", 400.0, 8},
               {1, "B1-1", 10, "B", 1, "2025-04-10", 500.0, 7},
               {1, "X9", 10, "X", 9, "2025-01-10", 300.0, nullptr},
               {1, "X8", 10, "X", 8, "2025-02-10", 200.0, 7},
               {1, "X7", 10, "X", 7, "2025-02-20", 50.0, 7},
               {1, "X6", 10, "X", 6, "2025-04-20", 80.0, 7},
               {2, "X5", 10, "X", 5, "2025-01-20", 90.0, 7}});
    db.insert(
        "CONTARECEBIDA", "CODIGOESCRIT, NUMERODCTOCR, SEQCR, VALORRCTOCR, DESCONTORCTOCR",
        {{1, "X9", 1, 100.0, 20.0}, {1, "X7", 1, 45.0, 5.0}, {1, "B1-1", 1, 300.0, 0.0}, {1, "B1-2", 1, 100.0, 0.0}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO, UNIDSERVICOESCRIT",
              {{1, "Honorários", 1, "MÊS"},
               {2, "Reembolso", 2, nullptr},
               {3, "Desconto", -1, nullptr},
               {4, "Crédito", -2, nullptr},
               {5, "Abertura", 1, "UN"}});
    db.insert("SERVICONOTAITEM",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, CODIGOMUNICIPAL, VALORTOTALSERVNOTAITEM",
              {{1, "B", 1, 5, 1719, 300.0},
               {1, "B", 1, 4, nullptr, 50.0},
               {1, "B", 1, 1, 1719, 700.0},
               {1, "B", 1, 2, nullptr, 20.0},
               {1, "B", 1, 1, 1719, 600.0},
               {1, "B", 1, 3, nullptr, 100.0},
               {1, "A", 2, 1, 1701, 500.0},
               {1, "A", 1, 1, 1701, 9.0}});
    db.insert("IMPOSTO", "CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO", {{2172, 1, "COFINS"}});
    db.insert("IMPOSTOCONTROLE",
              "CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAVCTOIMPOSTO, "
              "VALORIMPOSTO, STATUSIMPOSTO",
              {{1, 100, 2, 2172, 1, "2025-03-25", 30.0, 1},
               {2, 100, 2, 2172, 1, "2025-02-25", 31.0, 2},
               {3, 100, 2, 2172, 1, "2025-03-20", 32.0, 3},
               {4, 100, 1, 2172, 1, "2025-03-25", 33.0, 1},
               {5, 200, 1, 2172, 1, "2025-03-25", 34.0, 1},
               {6, 300, 1, 2172, 1, "2025-03-25", 35.0, 1}});
    db.close();
    nDMConexao()->Open(db.path());
    provedor = CriarDMNovoAs<TnDMPowerParam>("TnTesDPDadosImpNotaFiscal");
  }
  void TearDown() override {
    provedor.reset();
    nDMConexao()->Close();
  }

  TnClientDataSet &Resultado(const char *nome) {
    auto *ds = dynamic_cast<TnClientDataSet *>(provedor->FindComponent(nome));
    EXPECT_NE(ds, nullptr) << nome;
    return *ds;
  }
  void Executar(const std::map<std::string, std::string> &params) {
    for (const auto &[nome, valor] : params)
      provedor->Params()->Param(nome)->SetValue(valor);
    provedor->Executar();
  }
  // The given columns of every row, "|"-joined, rows ","-joined.
  std::string Linhas(const char *componente, std::vector<const char *> colunas) {
    TnClientDataSet &ds = Resultado(componente);
    std::string out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      std::string linha;
      for (size_t i = 0; i < colunas.size(); ++i)
        linha += (i ? "|" : "") + ds.FieldByName(colunas[i])->AsString();
      out += (out.empty() ? "" : ",") + linha;
    }
    return out;
  }
};

TEST_F(ProvedorImpNotaFiscal, OfficeRunSelectsTheInvoices) {
  struct Caso {
    std::map<std::string, std::string> params;
    const char *notas;
  } casos[] = {
      {{{"pCodigoEscrit", "1"}}, "A1,A2,B1"}, // by series, number; no cancelled
      {{{"pCodigoEscrit", "1"}, {"pExibirCancelada", "1"}}, "A1,A2,A3,B1"},
      {{{"pCodigoEscrit", "1"}, {"pDataEmissao", "03/03/2025"}}, "A2,B1"},
      {{{"pCodigoEscrit", "1"}, {"pSerie", "A"}, {"pNotaInicial", "2"}, {"pNotaFinal", "3"}}, "A2"},
      {{{"pCodigoEscrit", "1"}, {"pDataIniImpressa", "04/03/2025"}, {"pDataFinImpressa", "31/03/2025"}}, "A1"},
      {{{"pCodigoEscrit", "1"}, {"pCodigoCliente", "20;30-40"}}, "A2"},
      {{{"pCodigoEscrit", "1"}, {"pSomenteNaoImpressas", "1"}}, "A1,B1"},
      {{{"pCodigoEscrit", "2"}}, "A1"},
      {{{"pCodigoEscrit", "1"}, {"pSerie", "O'B"}}, ""},
  };
  for (const Caso &c : casos) {
    std::map<std::string, std::string> params = {
        {"pExibirCancelada", "0"}, {"pDataEmissao", ""},   {"pSerie", ""},
        {"pNotaInicial", ""},      {"pNotaFinal", ""},     {"pDataIniImpressa", ""},
        {"pDataFinImpressa", ""},  {"pCodigoCliente", ""}, {"pSomenteNaoImpressas", "0"}};
    for (const auto &[k, v] : c.params)
      params[k] = v;
    Executar(params);
    std::string notas;
    TnClientDataSet &ds = Resultado("cdsServico");
    for (ds.First(); !ds.Eof(); ds.Next())
      notas +=
          (notas.empty() ? "" : ",") + ds.FieldByName("SerieNS")->AsString() + ds.FieldByName("NumeroNS")->AsString();
    EXPECT_EQ(notas, c.notas) << c.params.size();
  }
}

TEST_F(ProvedorImpNotaFiscal, WhatAnInvoiceCarries) {
  Executar({{"pCodigoEscrit", "1"}, {"pDataEmissao", "03/03/2025"}});
  TnClientDataSet &ds = Resultado("cdsServico");
  // The columns the report reads, in order.
  const auto &campos = TnTesDPDadosImpNotaFiscal::Campos("cdsServico");
  ASSERT_EQ(ds.FieldCount(), static_cast<int>(campos.size()));
  for (size_t i = 0; i < campos.size(); ++i)
    EXPECT_TRUE(SameText(ds.Fields(static_cast<int>(i))->FieldName(), campos[i].Name)) << campos[i].Name;
  EXPECT_EQ(Linhas("cdsServico", {"SerieNS", "CodigoEmpresa", "CodigoEstab", "InscrEstad", "INSCRMUNIC",
                                  "numerocadmobcontrib", "situacaocliente", "NomeMunic", "localmunicprestacao",
                                  "EmailCliente", "NfseNumero", "NfseCodigoVerif"}),
            "A|200|1||||0||Belo Horizonte|||,"
            "B|100|2|123.456|777|777|4|São Paulo|Belo Horizonte|alfa@x.com|2025000001|V1-00001");
  // The receivable due first; the cash invoice A 2's own account (7), its
  // contract's (8); the name and rates of the receivable's account, else of
  // the contract's.
  EXPECT_EQ(Linhas("cdsServico", {"NumeroDctoCR", "DataVctoCR", "CodigoCaixaConta", "CodigoCaixaContaSN",
                                  "CaixaContaJuroMulta", "DescrCaixaConta", "TaxaJuroConta", "TaxaMultaConta"}),
            "|||7|8|Caixa||,B1-1|10/04/2025|7||8|Banco|1,5|2");
  // Bases and rates worked out: ISS on services less bonuses.
  EXPECT_EQ(Linhas("cdsServico", {"BaseISS", "AliqISS", "BaseISSRetido", "AliqISSRetido", "AliqIRRF", "AliqPIS",
                                  "AliqCSLL", "BaseINSS", "AliqINSS"}),
            "500|2|0|0|0|0|0|0|0,900|2|900|2|1,5|0,65|0|0|0");
  // The office's NFS-e settings carry a definition each.
  EXPECT_EQ(Linhas("cdsServico", {"NATUREZAOPERACAO", "REGIMEESPECIALTRIBUTACAO", "SITUACAOTRIBUTARIAIPM"}),
            "1|6|T,1|6|T");
  for (const std::string &campo : TnTesDPDadosImpNotaFiscal::CamposCodificados())
    EXPECT_NE(ds.FieldByName(campo)->GetDefinicao(), nullptr) << campo;
}

TEST_F(ProvedorImpNotaFiscal, ItemsByInvoiceTypeServiceAndAmount) {
  const char *cols[] = {"SerieNS", "NumeroNS", "TipoServico", "CodigoServicoEscrit", "ValorTotalServNotaItem"};
  struct Caso {
    const char *separar, *ordem, *itens;
  } casos[] = {
      {"0", "1", "A2|1|500,B1|1|600,B1|1|700,B1|2|20,B1|3|100,B1|4|50,B1|5|300"},
      {"1", "1", "A2|1|500,B1|1|600,B1|1|700,B1|5|300,B1|2|20,B1|3|100,B1|4|50"},
      {"1", "2", "A2|1|500,B1|5|300,B1|1|600,B1|1|700,B1|2|20,B1|3|100,B1|4|50"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.separar) + c.ordem);
    Executar({{"pCodigoEscrit", "1"},
              {"pDataEmissao", "03/03/2025"},
              {"pSepararTipoServ", c.separar},
              {"pOrdenacaoServ", c.ordem}});
    std::string itens;
    TnClientDataSet &ds = Resultado("cdsItemsNota");
    for (ds.First(); !ds.Eof(); ds.Next())
      itens += std::string(itens.empty() ? "" : ",") + ds.FieldByName(cols[0])->AsString() +
               ds.FieldByName(cols[1])->AsString() + "|" + ds.FieldByName(cols[3])->AsString() + "|" +
               ds.FieldByName(cols[4])->AsString();
    EXPECT_EQ(itens, c.itens);
  }
  // Stored types -1 and -2 arrive as 3 and 4; the unit is the service's.
  EXPECT_EQ(Linhas("cdsItemsNota", {"CodigoServicoEscrit", "TipoServico", "UnidServicoEscrit", "CodigoMunicipServico"}),
            "1|1|MÊS|1701,5|1|UN|1719,1|1|MÊS|1719,1|1|MÊS|1719,2|2||,3|3||,4|4||");
}

TEST_F(ProvedorImpNotaFiscal, TaxesOfTheClientCompanies) {
  struct Caso {
    const char *listar, *inicial, *final, *impostos;
  } casos[] = {
      {"2", "", "", "100|2|2|31,100|2|1|30,200|1|5|34"},          // open ones (status 1, 2) of both companies
      {"1", "01/03/2025", "31/03/2025", "100|2|1|30,200|1|5|34"}, // due in the period
      {"1", "", "28/02/2025", "100|2|2|31"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.listar);
    provedor->Params()->Param("pListarImpostos")->SetValue(c.listar);
    Executar(
        {{"pCodigoEscrit", "1"}, {"pDataEmissao", "03/03/2025"}, {"pDataInicial", c.inicial}, {"pDataFinal", c.final}});
    EXPECT_EQ(Linhas("cdsImposto", {"CodigoEmpresa", "CodigoEstab", "ChaveControleImposto", "ValorImposto"}),
              c.impostos);
    EXPECT_EQ(Linhas("cdsImposto", {"Imprimiu"}).find('1'), std::string::npos);
  }
}

// Each run refreshes only its own data sets, in the same objects.
TEST_F(ProvedorImpNotaFiscal, PreviousBalanceAndPartialReceiptRuns) {
  Executar({{"pCodigoEscrit", "1"}, {"pDataEmissao", "03/03/2025"}});
  TnClientDataSet *notas = &Resultado("cdsServico");
  notas->Last();
  const std::string antes = notas->FieldByName("SerieNS")->AsString();

  Executar({{"pDemonsSaldoAntInterno", "1"}, {"pCodigoClienteSaldoAnt", "10"}, {"pDataSaldoAnt", "01/03/2025"}});
  // X9 300 less 100 received and 20 off; X8 200 open; X7 paid with its discount;
  // X6 due later; X5 of another office.
  EXPECT_EQ(Linhas("cdsSaldoAnteriorPorNota", {"CodigoCaixaConta", "Valor", "DataEmissao"}),
            "|180|10/01/2025,7|200|10/02/2025");
  EXPECT_EQ(Linhas("cdsSaldoAnterior", {"SaldoAnterior"}), "380");
  EXPECT_EQ(&Resultado("cdsServico"), notas);
  EXPECT_EQ(notas->FieldByName("SerieNS")->AsString(), antes);

  struct Caso {
    const char *serie, *numero, *valor;
  } casos[] = {
      {"B", "1", "400"}, // 400 of 900
      {"X", "7", "0"},   // settled with its discount
      {"X", "8", "0"},   // nothing received
  };
  for (const Caso &c : casos) {
    Executar({{"pDemonsSaldoAntInterno", "0"},
              {"pImprimiParcial", "1"},
              {"pSerieNSParcial", c.serie},
              {"pNumeroNSParcial", c.numero}});
    TnClientDataSet &parcial = Resultado("cdsRecParcial");
    parcial.First();
    EXPECT_EQ(parcial.Fields(0)->AsString(), c.valor) << c.serie << c.numero;
  }
  EXPECT_EQ(Linhas("cdsSaldoAnterior", {"SaldoAnterior"}), "380");
}

// A client's open receivables are read once per office run; each invoice
// takes those due strictly before its date, oldest first.
TEST_F(ProvedorImpNotaFiscal, PreviousBalancesOfAClientFromOneRead) {
  Executar({{"pCodigoEscrit", "1"}, {"pDataEmissao", "03/03/2025"}});
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  struct Caso {
    const char *escrit, *cliente, *data, *linhas, *saldo;
  } casos[] = {
      {"1", "10", "30/04/2025", "|180|10/01/2025,7|200|10/02/2025,7|200|10/04/2025,7|80|20/04/2025", "660"},
      {"1", "10", "10/02/2025", "|180|10/01/2025", "180"}, // due that day: not before it
      {"1", "10", "11/02/2025", "|180|10/01/2025,7|200|10/02/2025", "380"},
      {"1", "10", "10/01/2025", "", "0"},
      {"1", "10", "", "", "0"},
      {"1", "20", "30/04/2025", "", "0"},
      {"2", "10", "30/04/2025", "7|90|20/01/2025", "90"}, // the same client in another office
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.escrit) + "/" + c.cliente + " " + c.data);
    Executar({{"pCodigoEscrit", c.escrit},
              {"pDemonsSaldoAntInterno", "1"},
              {"pCodigoClienteSaldoAnt", c.cliente},
              {"pDataSaldoAnt", c.data}});
    EXPECT_EQ(Linhas("cdsSaldoAnteriorPorNota", {"CodigoCaixaConta", "Valor", "DataEmissao"}), c.linhas);
    EXPECT_EQ(Linhas("cdsSaldoAnterior", {"SaldoAnterior"}), c.saldo);
  }
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_EQ(log.size(), 3u) << "one read per office and client";

  // An office run reads them again.
  nDMConexao()->ExecuteCommand("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAVCTOCR, "
                               "VALORCR) values (1, 'N1', 10, '2025-01-05', 10)");
  Executar({{"pDemonsSaldoAntInterno", "0"}, {"pCodigoEscrit", "1"}});
  Executar({{"pDemonsSaldoAntInterno", "1"}, {"pCodigoClienteSaldoAnt", "10"}, {"pDataSaldoAnt", "10/02/2025"}});
  EXPECT_EQ(Linhas("cdsSaldoAnteriorPorNota", {"CodigoCaixaConta", "Valor", "DataEmissao"}),
            "|10|05/01/2025,|180|10/01/2025");
}

// Open receivables due on one day come in the reader's order of their documents.
TEST_F(ProvedorImpNotaFiscal, OpenReceivablesOfOneDayByTheirDocuments) {
  for (const char *documento : {"b9", "Á1", "B10"})
    nDMConexao()->ExecuteCommand("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAVCTOCR, "
                                 "VALORCR) values (1, :d, 20, '2025-01-05', 10)",
                                 {Variant(documento)});
  Executar({{"pCodigoEscrit", "1"},
            {"pDemonsSaldoAntInterno", "1"},
            {"pCodigoClienteSaldoAnt", "20"},
            {"pDataSaldoAnt", "10/02/2025"}});
  EXPECT_EQ(Linhas("cdsSaldoAnteriorPorNota", {"NumeroDctoCR", "DataEmissao"}),
            "Á1|05/01/2025,B10|05/01/2025,b9|05/01/2025");
}

TEST_F(ProvedorImpNotaFiscal, BadSelectionsRaise) {
  for (const auto &[nome, valor] : std::vector<std::pair<const char *, const char *>>{
           {"pCodigoCliente", "1;a"}, {"pDataEmissao", "31/02/2025"}, {"pNotaInicial", "um"}}) {
    SCOPED_TRACE(nome);
    provedor = CriarDMNovoAs<TnDMPowerParam>("TnTesDPDadosImpNotaFiscal");
    EXPECT_THROW(Executar({{"pCodigoEscrit", "1"}, {nome, valor}}), EConvertError);
  }
}

} // namespace
