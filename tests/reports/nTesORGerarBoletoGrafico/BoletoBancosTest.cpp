// What each bank prints its own way: one row per case of the banks' rules,
// the NFS-e of bank 341 with the listing on, off and without the parameter,
// and the other banks' NFS-e after the document.
#include "BoletoFixture.h"

#include <algorithm>
#include <map>

#include "LarguraFormulario.h"
#include "Render.h"

using namespace boleto;

namespace {

// Variables only some banks set: cleared before each case, so that none
// carries over from an earlier run of the same report.
const char *const kSoBancos[] = {"pEscritLogradouro",
                                 "pAgenciaCodigoBeneficiario",
                                 "pEspecieDocumentoExibir",
                                 "pTituloSemComRegistro",
                                 "pCob",
                                 "pTituloAgenciaCodigoCedente",
                                 "pAgenciaCodigoCedente"};

struct Caso {
  const char *what;
  Conta conta;
  Params params;
  Variant nfse;
  std::map<std::string, std::string> esperado; // "" = not set
};

Conta Banco(int banco, int agencia = 1234, const char *digitoAgencia = "5", const char *posto = "",
            const char *cedente = "3128557") {
  Conta c;
  c.banco = banco;
  c.agencia = agencia;
  c.digitoAgencia = digitoAgencia;
  c.posto = posto;
  c.cedente = cedente;
  return c;
}

} // namespace

TEST_F(BoletoTest, BankFields) {
  const Variant nula = Variant::Null(), doze = Variant("202400000123");
  const Caso casos[] = {
      {"1: the general fields",
       Banco(1),
       {},
       nula,
       {{"pCodigoBanco", "1"},
        {"pNumeroAgencia", "1234"},
        {"pDigitoAgencia", "5"},
        {"pCodigoCedente", "3128557"},
        {"pCob", ""},
        {"pEspecieDocumentoExibir", ""},
        {"pNumeroDcto", "123"}}},
      {"1 with a 12-character NFS-e",
       Banco(1),
       {{"pListarNfse", "1"}},
       doze,
       {{"pNumeroDcto", "123 NFSe: 202400000123"}, {"pNfseNumero", ""}}},
      {"33", Banco(33), {}, nula, {{"pCodigoBanco", "033-7"}}},
      {"85",
       Banco(85),
       {{"pEspecieDocumento", " DM  duplicata"}},
       nula,
       {{"pCodigoBanco", "085-1"}, {"pEspecieDocumentoExibir", " DM  duplicata"}}},
      {"8", Banco(8), {}, nula, {{"pCodigoBanco", "008"}}},
      {"351", Banco(351), {}, nula, {{"pCodigoBanco", "351"}}},
      {"353", Banco(353), {}, nula, {{"pCodigoBanco", "353"}}},
      {"748 with a post",
       Banco(748, 456, "7", "1", "1234567"),
       {},
       nula,
       {{"pNumeroAgencia", "0456.01"}, {"pCodigoCedente", "12345"}, {"pDigitoAgencia", "1"}}},
      {"748 without a post",
       Banco(748, 456, "7", "", "123"),
       {},
       nula,
       {{"pNumeroAgencia", "0456.07"}, {"pCodigoCedente", "00123"}, {"pDigitoAgencia", "7"}}},
      {"41", Banco(41, 1234, "5", "", "12.345-6"), {}, nula, {{"pCodigoCedente", "000123456"}}},
      {"41 without digits", Banco(41, 1234, "5", "", "ABC"), {}, nula, {{"pCodigoCedente", "000000000"}}},
      {"356", Banco(356, 1234, "5", "", "123456789"), {}, nula, {{"pCodigoCedente", "1234567"}}},
      {"275", Banco(275, 1234, "5", "", "12345"), {}, nula, {{"pCodigoCedente", "0012345"}}},
      {"409 type 0",
       Banco(409),
       {{"pTipoCobranca", ""}},
       nula,
       {{"pTituloSemComRegistro", "Agência / Conta"}, {"pCodigoCedente", "105467-8"}, {"pCob", "7744-5"}}},
      {"409 type 1",
       Banco(409),
       {{"pTipoCobranca", "1"}},
       nula,
       {{"pTituloSemComRegistro", "Agência / Cód. Cedente"}, {"pCodigoCedente", "3128557"}, {"pCob", "5539-5"}}},
      {"27 type 0",
       Banco(27),
       {{"pTipoCobranca", ""}},
       nula,
       {{"pTituloAgenciaCodigoCedente", ""}, {"pAgenciaCodigoCedente", ""}}},
      {"27 type 1",
       Banco(27),
       {{"pTipoCobranca", "1"}},
       nula,
       {{"pTituloAgenciaCodigoCedente", "Agência / Código Cedente"}, {"pAgenciaCodigoCedente", "1234 / 3128557"}}},
      {"27 type 336",
       Banco(27),
       {{"pTipoCobranca", "336"}},
       nula,
       {{"pTituloAgenciaCodigoCedente", "Código Cedente"}, {"pAgenciaCodigoCedente", "CONV-9"}}},
      {"756",
       Banco(756, 3001, "9"),
       {{"pEspecieDocumento", " DM  duplicata"}},
       nula,
       {{"pDigitoAgencia", " / 9"}, {"pEspecieDocumentoExibir", "DM"}}},
      {"756 with a blank agency digit", Banco(756, 3001, "   "), {}, nula, {{"pDigitoAgencia", ""}}},
      {"104 seven digits",
       Banco(104, 1601, "0", "", "312.855-7"),
       {},
       nula,
       {{"pAgenciaCodigoBeneficiario", "1601 / 312.855-7"}}},
      {"104 other code",
       Banco(104, 1601, "0", "", "160100300"),
       {},
       nula,
       {{"pAgenciaCodigoBeneficiario", "1601.160100300"}}},
      {"136", Banco(136), {}, nula, {{"pEscritLogradouro", "Rua das Flores, 100 - Centro"}}},
      {"422", Banco(422), {}, nula, {{"pCodigoCedente", "105467-8"}}},
      {"341 listing on",
       Banco(341),
       {{"pListarNfse", "1"}},
       doze,
       {{"pNumeroDcto", "123"}, {"pNfseNumero", "Número NFS-e: 202400000123"}}},
      {"341 listing off", Banco(341), {{"pListarNfse", "0"}}, doze, {{"pNumeroDcto", "123"}, {"pNfseNumero", ""}}},
      {"341 listing on without NFS-e",
       Banco(341),
       {{"pListarNfse", "1"}},
       nula,
       {{"pNumeroDcto", "123"}, {"pNfseNumero", ""}}},
  };
  for (const Caso &c : casos) {
    Params params = {{"pTipoCobranca", ""}, {"pListarNfse", "0"}, {"pEspecieDocumento", "DM"}};
    for (const char *nome : kSoBancos)
      params[nome] = "";
    for (const auto &[k, v] : c.params)
      params[k] = v;
    Provedor::conta = c.conta;
    Boleto b;
    b.nfse = c.nfse;
    b.convenio = Variant("CONV-9");
    TnrwRunRecord &r = slips({b}, params);
    ASSERT_EQ(Boletos(r).size(), 1u) << c.what;
    for (const auto &[nome, texto] : c.esperado)
      EXPECT_EQ(V(*Boletos(r)[0], nome), texto) << c.what << ": " << nome;
    if (c.conta.banco != 1)
      continue;
    for (const char *nome : kSoBancos)
      EXPECT_EQ(V(*Boletos(r)[0], nome), "") << c.what << ": " << nome;
  }
}

// A report without pListarNfse lists no NFS-e, and asking for it fails nothing.
TEST_F(BoletoTest, Bank341WithoutTheListingParameter) {
  TnrwDefinition def = definicao();
  std::erase_if(def.parameters, [](const TnrwParamDef &p) { return p.name == "pListarNfse"; });
  sessao(def);
  Provedor::conta = Banco(341);
  Boleto b;
  b.nfse = Variant("202400000123");
  TnrwRunRecord &r = slips({b});
  ASSERT_EQ(Boletos(r).size(), 1u);
  EXPECT_EQ(V(*Boletos(r)[0], "pNfseNumero"), "");
  EXPECT_FALSE(sessao().Report().GetParams()->ParamExists("pListarNfse"));
  EXPECT_TRUE(sessao().Report().GetParams()->CheckParam()) << "the check of names is back on";
}

// The agency field as the slip's text shows it: once, as each bank's rule
// builds it (756 puts its own " / " before the digit, 748 its post after a
// point).
TEST_F(BoletoTest, TheAgencyFieldShowsOnce) {
  struct {
    Conta conta;
    const char *campo;
  } casos[] = {
      {Banco(1), "1234-5 / 3128557"},
      {Banco(756, 3001, "9", "", "451232"), "3001 / 9 / 451232"},
      {Banco(756, 3001, "   ", "", "451232"), "3001 / 451232"},
      {Banco(748, 3001, "7", "1", "4512345"), "3001.01 / 45123"},
      {Banco(748, 3001, "7", "", "4512345"), "3001.07 / 45123"},
  };
  const std::string rotulo = "Agência/Código do beneficiário: ";
  for (const auto &c : casos) {
    Provedor::conta = c.conta;
    const std::string texto = host::RenderText(slips({Boleto()}), kNome);
    const size_t de = texto.find(rotulo);
    ASSERT_NE(de, std::string::npos) << texto;
    const size_t inicio = de + rotulo.size();
    EXPECT_EQ(TrimRight(texto.substr(inicio, texto.find(" Conta:", inicio) - inicio)), c.campo) << c.conta.banco;
  }
}

// Two invoices numbered alike up to their eighth digit stay apart on their
// slips: the NFS-e number prints whole after the document, in the payer's
// receipt and in the bank's part, in every layout; a document and a number
// at their columns' full length go on under themselves within the 100
// columns of the form.
TEST_F(BoletoTest, TheNfseNumberPrintsWhole) {
  const std::string documento = test::TextoCheio("A1-", 20), longa = std::string(20, '9');
  std::vector<Boleto> boletos(3);
  boletos[0].numeroDcto = "A232";
  boletos[0].nfse = Variant("2024100158");
  boletos[1].numeroDcto = "A258";
  boletos[1].nfse = Variant("2024100184");
  boletos[2].numeroDcto = documento;
  boletos[2].nfse = Variant(longa);
  const Params layouts[] = {{}, {{"pDetalhaItens", "0"}}, {{"pDuasFolhas", "1"}}};
  for (const Params &layout : layouts) {
    SCOPED_TRACE(layout.empty() ? "one a page" : layout.begin()->first);
    TnrwRunRecord &r = slips(boletos, layout);
    EXPECT_EQ(V(*Boletos(r).back(), "pNumeroDcto"), documento + " NFSe: " + longa);
    const std::string texto = host::RenderText(r, kNome);
    for (const char *numero : {"2024100158", "2024100184", longa.c_str()}) {
      size_t vezes = 0;
      for (size_t at = texto.find(numero); at != std::string::npos; at = texto.find(numero, at + 1))
        ++vezes;
      EXPECT_EQ(vezes, 2u) << numero;
    }
    EXPECT_EQ(test::LinhasLargas(r, kNome, 100), std::vector<std::string>{});
  }
}
