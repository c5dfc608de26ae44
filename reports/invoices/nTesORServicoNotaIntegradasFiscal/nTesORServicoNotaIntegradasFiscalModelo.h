#pragma once
// The invoices as handed to the fiscal module: offices, their invoices and
// items read from the definition's rows, the office's adjustments of an
// invoice (reimbursements, credits of the previous month, discounts, one
// standard item), and the summaries of services and taxes printed per office.
// Every list owns its elements; sums are not rounded.
#include <memory>
#include <string>
#include <vector>

#include "data/Field.h"
#include "data/Mapper.h"
#include "rtl/DateTime.h"
#include "rtl/Object.h"

namespace nrw {

// The columns of one row of the definition's query (one row per invoice item).
struct TMapperServicoNota : TObject {
  TField *CodigoEscrit = nullptr;
  TField *SerieNS = nullptr;
  TField *NumeroNS = nullptr;
  TField *CodigoCliente = nullptr;
  TField *DataEmissaoNS = nullptr;
  TField *DataBaseNS = nullptr;
  TField *VistaPrazo = nullptr;
  TField *ValorBruto = nullptr;
  TField *ValorLiquido = nullptr;
  TField *PeriodoNota = nullptr;
  TField *ValorIRRF = nullptr;
  TField *ValorCSLL = nullptr;
  TField *ValorPIS = nullptr;
  TField *ValorCofins = nullptr;
  TField *ValorISS = nullptr;
  TField *ValorINSS = nullptr;
  TField *ValorISSRetido = nullptr;
  TField *CodigoServicoEscrit = nullptr;
  TField *CanceladaNS = nullptr;
  TField *QtdadeServNotaItem = nullptr;
  TField *ValorUnitServNotaItem = nullptr;
  TField *ValorTotalServNotaItem = nullptr;
  TField *DescrServicoEscrit = nullptr;
  TField *TipoServico = nullptr;
  TField *RazaoSocialCliente = nullptr;
  TField *Nome = nullptr;
  TField *DataVctoCR = nullptr;
  TField *CodigoCaixaConta = nullptr;
  TField *DescrCaixaConta = nullptr;
  TField *DescrPadraoServicos = nullptr;
  TField *DeduzirRessarcimentos = nullptr;
  TField *SomarDescontos = nullptr;
  static MapperMembers<TMapperServicoNota> Members();
};

struct TRepServicoNotaItem : TObject {
  int CodigoServicoEscrit = 0;
  std::string DescrServicoEscrit;
  int TipoServico = 0;
  double Qtd = 0; // as stored: fractions of an hour, and past 2^31
  double ValorUnit = 0;
  double ValorTotal = 0;
};

using TRepServicoNotaItemArray = std::vector<std::unique_ptr<TRepServicoNotaItem>>;

struct TRepServicoNota : TObject {
  int NumeroNS = 0;
  std::string SerieNS;
  int CodigoCliente = 0;
  std::string RazaoSocialCliente;
  TDateTime DataEmissao = 0;
  TDateTime DataVcto = 0;
  std::string PeriodoNota;
  std::string DescrCaixaConta;
  double ValorLiquido = 0, ValorBruto = 0, ValorIRRF = 0, ValorCSLL = 0, ValorPIS = 0, ValorCofins = 0, ValorISS = 0,
         ValorINSS = 0, ValorISSRetido = 0;
  TRepServicoNotaItemArray ServicoNotaItemArray;
  bool Cancelada = false;

  // Reimbursements (type 2) leave the items and the gross value.
  void DeduzirRessarcimentos();
  // Credits of the previous month (type -2) leave the items and join the gross value.
  void SomarTrocoCreditoMes();
  // Discounts (type -1, and -2 unless credits were added) leave the items and
  // are taken from the other items in order; the unit values follow.
  void DiminuirDescontos(bool _ASomarTrocoCredito);
  // One item with the standard description and the gross value.
  void UnificarItensNota(const std::string &_ADescricaoPadraoServicos);
};

using TRepServicoNotaArray = std::vector<std::unique_ptr<TRepServicoNota>>;

struct TRepEscrit : TObject {
  int CodigoEscrit = 0;
  std::string NomeEscrit;
  bool DeduzirRessarcimentos = false;
  bool SomarTrocoCreditoMes = false;
  std::string DescricaoPadraoServicos;
  TRepServicoNotaArray ServicoNotaArray;

  // Gross value of the office's valid invoices (a cancelled one counts 0).
  double CalcularValorTotal() const;
};

using TRepEscritArray = std::vector<std::unique_ptr<TRepEscrit>>;

struct TRepServicoResumo : TObject {
  TRepServicoResumo(std::string _AIdentificador, std::string _ADescricao, double _AQtde, double _AValorTotal)
      : Identificador(std::move(_AIdentificador)), Descricao(std::move(_ADescricao)), Qtde(_AQtde),
        ValorTotal(_AValorTotal) {}
  std::string Identificador;
  std::string Descricao;
  double Qtde = 0;
  double ValorTotal = 0;
};

struct TRepResumoMovimentacaoServicos : TObject {
  std::vector<std::unique_ptr<TRepServicoResumo>> RepServicoResumoArray; // insertion order

  // The first line with exactly that identifier, or nullptr.
  TRepServicoResumo *PegarServicoResumoPorIdent(const std::string &_AIdentificador) const;
  // A value not above 0 is left out; otherwise the identifier's line grows, or a new one is appended.
  void AddOuIncrementarServicoResumo(const std::string &_AIdentificador, const std::string &_ADescricao, double _AQtde,
                                     double _AValorTotal);
};

} // namespace nrw
