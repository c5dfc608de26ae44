#pragma once
// Stand-in for the product package's GPS origin: the social-security slips a
// report gathers, one row per Adicionar, for the sibling GPS slip reports
// ("nCadRRGPSGrafico" and its kin, providers/TnCadRRGPS.h), which find the
// rows through ReferClientDataSet.
//
// The report writes the members, then calls Adicionar: the rows (columns
// named after the members, plus "Competencia", the text of the last
// SetCompet) belong to the origin and die with it. SetOrdenacao orders them
// by client name, client code or invoice number (ties keep the order of
// adding); without it they stay in the order of adding.
//
// Left out: Gerar of the base gathers nothing (the reports' own origins
// query); no check of the values written; nothing is stored anywhere.
#include <cstdint>
#include <memory>
#include <string>

#include "rtl/DateTime.h"
#include "suite/Origem.h"

namespace nrw {

class TnClientDataSet;

enum TnOrdenacao { oNomeCliente = 0, oCodigoCliente = 1, oNumeroNota = 2 };

class TnOrigemGPS : public TnOrigem {
public:
  TnOrigemGPS();
  ~TnOrigemGPS() override;

  // The slip being built, in the origin's member order.
  std::string Nome, Endereco, Bairro, Cep, Municipio, UF, NomeCliente, CampoAdicional, Identificador, InscricaoCliente,
      CodigoPagamento;
  TDateTime DataVencimento = 0, DataEmissao = 0;
  int32_t QuantidadeRegistros = 0, NumeroNota = 0, CodigoCliente = 0;
  double ValorINSS = 0;

  void SetOrdenacao(TnOrdenacao ordem);
  // The competence ("mm/yyyy") of the rows added from now on.
  void SetCompet(const std::string &competencia);
  const std::string &Compet() const { return compet_; }
  // Appends the members and the competence as one row.
  void Adicionar();

  // The gathered rows and their reference (rtl/Reference.h).
  TnClientDataSet *Dados() const { return dados_.get(); }
  int32_t ReferClientDataSet() const;

private:
  std::unique_ptr<TnClientDataSet> dados_;
  std::string compet_;
};

} // namespace nrw
