#pragma once
// Row mappers of the client account statement: one TField* per column, bound
// by name. One class serves the period and the previous-balance statements;
// a member whose column a statement does not select stays nullptr and is not
// read for that statement.
#include "data/Field.h"
#include "data/Mapper.h"
#include "rtl/Object.h"

struct TnMapperCliente : nrw::TObject {
  nrw::TField *CodigoCliente = nullptr;
  nrw::TField *RazaoSocialCliente = nullptr;
  nrw::TField *InscrFederal = nullptr;
  static nrw::MapperMembers<TnMapperCliente> Members() {
    return {{"CodigoCliente", &TnMapperCliente::CodigoCliente},
            {"RazaoSocialCliente", &TnMapperCliente::RazaoSocialCliente},
            {"InscrFederal", &TnMapperCliente::InscrFederal}};
  }
};

struct TnMapperDados : nrw::TObject {
  nrw::TField *CodigoCliente = nullptr;
  nrw::TField *RazaoSocialCliente = nullptr;
  nrw::TField *Data = nullptr;
  nrw::TField *Historico = nullptr;
  nrw::TField *NumeroDcto = nullptr;
  nrw::TField *ValorDebito = nullptr;
  nrw::TField *ValorCredito = nullptr;
  nrw::TField *Parcela = nullptr;
  static nrw::MapperMembers<TnMapperDados> Members() {
    return {{"CodigoCliente", &TnMapperDados::CodigoCliente},
            {"RazaoSocialCliente", &TnMapperDados::RazaoSocialCliente},
            {"Data", &TnMapperDados::Data},
            {"Historico", &TnMapperDados::Historico},
            {"NumeroDcto", &TnMapperDados::NumeroDcto},
            {"ValorDebito", &TnMapperDados::ValorDebito},
            {"ValorCredito", &TnMapperDados::ValorCredito},
            {"Parcela", &TnMapperDados::Parcela}};
  }
};

struct TnMapperContaReceber : nrw::TObject {
  nrw::TField *CodigoCliente = nullptr;
  nrw::TField *DataEmissaoCR = nullptr;
  nrw::TField *NumeroDctoCR = nullptr;
  nrw::TField *ValorCR = nullptr;
  nrw::TField *StatusCR = nullptr;
  nrw::TField *SerieNS = nullptr;
  nrw::TField *NumeroNS = nullptr;
  nrw::TField *CodigoEscrit = nullptr;
  nrw::TField *ObservCr = nullptr;
  static nrw::MapperMembers<TnMapperContaReceber> Members() {
    return {{"CodigoCliente", &TnMapperContaReceber::CodigoCliente},
            {"DataEmissaoCR", &TnMapperContaReceber::DataEmissaoCR},
            {"NumeroDctoCR", &TnMapperContaReceber::NumeroDctoCR},
            {"ValorCR", &TnMapperContaReceber::ValorCR},
            {"StatusCR", &TnMapperContaReceber::StatusCR},
            {"SerieNS", &TnMapperContaReceber::SerieNS},
            {"NumeroNS", &TnMapperContaReceber::NumeroNS},
            {"CodigoEscrit", &TnMapperContaReceber::CodigoEscrit},
            {"ObservCr", &TnMapperContaReceber::ObservCr}};
  }
};

struct TnMapperEscritorio : nrw::TObject {
  nrw::TField *CodigoEscrit = nullptr;
  nrw::TField *Nome = nullptr;
  static nrw::MapperMembers<TnMapperEscritorio> Members() {
    return {{"CodigoEscrit", &TnMapperEscritorio::CodigoEscrit}, {"Nome", &TnMapperEscritorio::Nome}};
  }
};

struct TnMapperContaRecebida : nrw::TObject {
  nrw::TField *CodigoCliente = nullptr;
  nrw::TField *NumeroDctoCr = nullptr;
  nrw::TField *DataRctoCR = nullptr;
  nrw::TField *ValorRctoCR = nullptr;
  nrw::TField *MultaRctoCR = nullptr;
  nrw::TField *JuroRctoCR = nullptr;
  nrw::TField *DescontoRctoCR = nullptr;
  nrw::TField *CodigoEscrit = nullptr;
  nrw::TField *ValorDevolver = nullptr;
  nrw::TField *DataDevValor = nullptr;
  nrw::TField *DataEmissaoNS = nullptr;
  nrw::TField *OrigemDado = nullptr;
  nrw::TField *ObservRcto = nullptr;
  static nrw::MapperMembers<TnMapperContaRecebida> Members() {
    return {{"CodigoCliente", &TnMapperContaRecebida::CodigoCliente},
            {"NumeroDctoCr", &TnMapperContaRecebida::NumeroDctoCr},
            {"DataRctoCR", &TnMapperContaRecebida::DataRctoCR},
            {"ValorRctoCR", &TnMapperContaRecebida::ValorRctoCR},
            {"MultaRctoCR", &TnMapperContaRecebida::MultaRctoCR},
            {"JuroRctoCR", &TnMapperContaRecebida::JuroRctoCR},
            {"DescontoRctoCR", &TnMapperContaRecebida::DescontoRctoCR},
            {"CodigoEscrit", &TnMapperContaRecebida::CodigoEscrit},
            {"ValorDevolver", &TnMapperContaRecebida::ValorDevolver},
            {"DataDevValor", &TnMapperContaRecebida::DataDevValor},
            {"DataEmissaoNS", &TnMapperContaRecebida::DataEmissaoNS},
            {"OrigemDado", &TnMapperContaRecebida::OrigemDado},
            {"ObservRcto", &TnMapperContaRecebida::ObservRcto}};
  }
};

struct TnMapperNotaFiscal : nrw::TObject {
  nrw::TField *SerieNS = nullptr;
  nrw::TField *NumeroNS = nullptr;
  nrw::TField *CodigoCliente = nullptr;
  nrw::TField *DataEmissaoNS = nullptr;
  nrw::TField *ValorBruto = nullptr;
  nrw::TField *ValorCreditoBonif = nullptr;
  nrw::TField *ValorIRRF = nullptr;
  nrw::TField *ValorCSLL = nullptr;
  nrw::TField *ValorPIS = nullptr;
  nrw::TField *ValorCOFINS = nullptr;
  nrw::TField *ValorINSS = nullptr;
  nrw::TField *ValorISSRetido = nullptr;
  nrw::TField *VistaPrazo = nullptr;
  nrw::TField *CodigoEscrit = nullptr;
  nrw::TField *ValorLiquido = nullptr;
  nrw::TField *CodigoServicoEscrit = nullptr;
  nrw::TField *ValorTotalServNotaItem = nullptr;
  nrw::TField *TipoServico = nullptr;
  nrw::TField *Observacao = nullptr;
  nrw::TField *NotaCalculada = nullptr;
  static nrw::MapperMembers<TnMapperNotaFiscal> Members() {
    return {{"SerieNS", &TnMapperNotaFiscal::SerieNS},
            {"NumeroNS", &TnMapperNotaFiscal::NumeroNS},
            {"CodigoCliente", &TnMapperNotaFiscal::CodigoCliente},
            {"DataEmissaoNS", &TnMapperNotaFiscal::DataEmissaoNS},
            {"ValorBruto", &TnMapperNotaFiscal::ValorBruto},
            {"ValorCreditoBonif", &TnMapperNotaFiscal::ValorCreditoBonif},
            {"ValorIRRF", &TnMapperNotaFiscal::ValorIRRF},
            {"ValorCSLL", &TnMapperNotaFiscal::ValorCSLL},
            {"ValorPIS", &TnMapperNotaFiscal::ValorPIS},
            {"ValorCOFINS", &TnMapperNotaFiscal::ValorCOFINS},
            {"ValorINSS", &TnMapperNotaFiscal::ValorINSS},
            {"ValorISSRetido", &TnMapperNotaFiscal::ValorISSRetido},
            {"VistaPrazo", &TnMapperNotaFiscal::VistaPrazo},
            {"CodigoEscrit", &TnMapperNotaFiscal::CodigoEscrit},
            {"ValorLiquido", &TnMapperNotaFiscal::ValorLiquido},
            {"CodigoServicoEscrit", &TnMapperNotaFiscal::CodigoServicoEscrit},
            {"ValorTotalServNotaItem", &TnMapperNotaFiscal::ValorTotalServNotaItem},
            {"TipoServico", &TnMapperNotaFiscal::TipoServico},
            {"Observacao", &TnMapperNotaFiscal::Observacao},
            {"NotaCalculada", &TnMapperNotaFiscal::NotaCalculada}};
  }
};
