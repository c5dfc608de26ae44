// The value lists the NFS-e configurator puts into an invoice data set's
// coded fields, and the description of a code in such a list.
#include <gtest/gtest.h>

#include <memory>

#include "data/ClientDataSet.h"
#include "data/FieldDefinicao.h"
#include "rtl/Exceptions.h"
#include "suite/ConfiguradorCamposNFSe.h"

using namespace nrw;

namespace {

struct Notas {
  TnClientDataSet ds;
  TnFieldDefinicao natureza, regime, situacao;
  Notas() {
    ds.FieldDefs().Add("NATUREZAOPERACAO", ftSmallint);
    ds.FieldDefs().Add("REGIMEESPECIALTRIBUTACAO", ftSmallint);
    ds.FieldDefs().Add("SITUACAOTRIBUTARIAIPM", ftString, 2);
    ds.CreateDataSet();
    ds.FieldByName("NATUREZAOPERACAO")->SetDefinicao(&natureza);
    ds.FieldByName("REGIMEESPECIALTRIBUTACAO")->SetDefinicao(&regime);
    ds.FieldByName("SITUACAOTRIBUTARIAIPM")->SetDefinicao(&situacao);
  }
};

TEST(ConfiguradorCamposNFSe, ListsStayWithTheFieldsAfterItIsFreed) {
  Notas notas;
  {
    TnConfiguradorCamposNFSe cfg(&notas.ds, 315);
    cfg.ConfigurarCampoNaturezaOperacao();
    cfg.ConfigurarCampoRegimeEspecialtributacao();
    cfg.ConfigurarCampoSituacaoTributaria();
  }
  const struct {
    const TnFieldDefinicao *definicao;
    const char *codigo, *descricao;
  } casos[] = {
      {&notas.natureza, "1", "Tributação no município"},
      {&notas.natureza, "6", "Exigibilidade suspensa por procedimento administrativo"},
      {&notas.natureza, "7", ""},
      {&notas.regime, "5", "Microempreendedor individual (MEI)"},
      {&notas.regime, "1", "Microempresa municipal"},
      {&notas.situacao, "T", "Tributada integralmente"},
      {&notas.situacao, "t", ""}, // codes compare exactly
  };
  for (const auto &c : casos)
    EXPECT_EQ(c.definicao->DescricaoDe(c.codigo), c.descricao) << c.codigo;
}

TEST(ConfiguradorCamposNFSe, AFieldMissingOrWithoutDefinitionIsAnError) {
  Notas notas;
  notas.ds.FieldByName("REGIMEESPECIALTRIBUTACAO")->SetDefinicao(nullptr);
  TnConfiguradorCamposNFSe cfg(&notas.ds, 315);
  EXPECT_THROW(cfg.ConfigurarCampoRegimeEspecialtributacao(), EDatabaseError);
  TnClientDataSet vazio;
  vazio.FieldDefs().Add("OUTRO", ftInteger);
  vazio.CreateDataSet();
  TnConfiguradorCamposNFSe outro(&vazio, 315);
  EXPECT_THROW(outro.ConfigurarCampoNaturezaOperacao(), EDatabaseError);
}

// A line is cut at its first "=": the rest, however it reads, is the code.
TEST(FieldDefinicao, DescriptionOfACode) {
  TnFieldDefinicao d;
  d.SetNomesValores("Um=1\r\nDois=2\r\nIgual=a=b\r\nOutro um=1\r\n Espaço = 3\r\nSem código\r\n=4\r\nBrancos=  ");
  const struct {
    const char *codigo, *descricao;
  } casos[] = {
      {"1", "Um"},                          // the first of two lines with the code
      {"a=b", "Igual"},                     // two "=" in a line
      {"a", ""},        {" 3", " Espaço "}, // blanks count
      {"3", ""},        {"4", ""},          // an empty description
      {"9", ""},                            // no line
      {"", ""},                             // a blank code has no description, whatever the lines
      {"  ", ""},
  };
  for (const auto &c : casos)
    EXPECT_EQ(d.DescricaoDe(c.codigo), c.descricao) << c.codigo;
}

} // namespace
