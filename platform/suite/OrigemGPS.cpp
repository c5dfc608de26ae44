/*
 * Builds the in-memory dataset of GPS slips. The constructor defines the columns and creates the
 * dataset. Adicionar copies the public members and the last competence into one appended row.
 * SetOrdenacao switches the index, and ReferClientDataSet hands out the dataset's reference. The
 * Coluna enum addresses the fields by position, so it must follow the order of the defs.Add calls.
 */
#include "suite/OrigemGPS.h"

#include "data/ClientDataSet.h"

namespace nrw {

namespace {

// The columns in the order Adicionar writes them.
enum Coluna {
  cNome,
  cEndereco,
  cBairro,
  cCep,
  cMunicipio,
  cUF,
  cNomeCliente,
  cCampoAdicional,
  cIdentificador,
  cInscricaoCliente,
  cCodigoPagamento,
  cDataVencimento,
  cDataEmissao,
  cQuantidadeRegistros,
  cNumeroNota,
  cCodigoCliente,
  cValorINSS,
  cCompetencia
};

} // namespace

TnOrigemGPS::TnOrigemGPS() : dados_(std::make_unique<TnClientDataSet>()) {
  TFieldDefs &defs = dados_->FieldDefs();
  // These eleven text columns must keep the order cNome to cCodigoPagamento, because Adicionar
  // writes them by field position.
  for (const char *texto : {"Nome", "Endereco", "Bairro", "Cep", "Municipio", "UF", "NomeCliente", "CampoAdicional",
                            "Identificador", "InscricaoCliente", "CodigoPagamento"})
    defs.Add(texto, ftString);
  defs.Add("DataVencimento", ftDateTime);
  defs.Add("DataEmissao", ftDateTime);
  defs.Add("QuantidadeRegistros", ftInteger);
  defs.Add("NumeroNota", ftInteger);
  defs.Add("CodigoCliente", ftInteger);
  defs.Add("ValorINSS", ftFloat);
  defs.Add("Competencia", ftString);
  dados_->CreateDataSet();
}

TnOrigemGPS::~TnOrigemGPS() = default;

void TnOrigemGPS::SetOrdenacao(TnOrdenacao ordem) {
  // A value outside the three orderings leaves the current index unchanged.
  switch (ordem) {
  case oNomeCliente:
    dados_->SetIndexFieldNames("NomeCliente");
    break;
  case oCodigoCliente:
    dados_->SetIndexFieldNames("CodigoCliente");
    break;
  case oNumeroNota:
    dados_->SetIndexFieldNames("NumeroNota");
    break;
  }
}

void TnOrigemGPS::SetCompet(const std::string &competencia) { compet_ = competencia; }

void TnOrigemGPS::Adicionar() {
  TnClientDataSet &ds = *dados_;
  ds.Append();
  // The array follows the enum so that textos[i] lands in Fields(i); the loop relies on cNome
  // being 0.
  const std::string *textos[] = {
      &Nome,          &Endereco,         &Bairro,         &Cep, &Municipio, &UF, &NomeCliente, &CampoAdicional,
      &Identificador, &InscricaoCliente, &CodigoPagamento};
  for (int i = cNome; i <= cCodigoPagamento; ++i)
    ds.Fields(i)->SetAsString(*textos[i]);
  ds.Fields(cDataVencimento)->SetAsDateTime(DataVencimento);
  ds.Fields(cDataEmissao)->SetAsDateTime(DataEmissao);
  ds.Fields(cQuantidadeRegistros)->SetAsInteger(QuantidadeRegistros);
  ds.Fields(cNumeroNota)->SetAsInteger(NumeroNota);
  ds.Fields(cCodigoCliente)->SetAsInteger(CodigoCliente);
  ds.Fields(cValorINSS)->SetAsFloat(ValorINSS);
  // Every row takes the competence set last, which is empty if SetCompet was never called.
  ds.Fields(cCompetencia)->SetAsString(compet_);
  ds.Post();
}

int32_t TnOrigemGPS::ReferClientDataSet() const { return Handles::refOf(dados_.get()); }

} // namespace nrw
