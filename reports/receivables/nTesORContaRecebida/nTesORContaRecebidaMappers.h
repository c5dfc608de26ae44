#pragma once
// Row mappers of the receipts report: one TField* per column, bound by name.
#include "data/Field.h"
#include "data/Mapper.h"
#include "rtl/Object.h"

// A row of the main statement: a receipt of a receivable or a cash invoice.
struct TnMapperContas : nrw::TObject {
  nrw::TField *CodigoEscrit = nullptr;
  nrw::TField *CodigoCliente = nullptr;
  nrw::TField *DataRctoCR = nullptr;
  nrw::TField *ValorRctoCR = nullptr;
  nrw::TField *DescontoRctoCR = nullptr;
  nrw::TField *Nome = nullptr;
  nrw::TField *ValorTarifa = nullptr;
  nrw::TField *DataVctoCR = nullptr;
  nrw::TField *ValorCR = nullptr;
  nrw::TField *RazaoSocialCliente = nullptr;
  nrw::TField *MultaJuro = nullptr;
  nrw::TField *ValorDevolver = nullptr;
  nrw::TField *NumeroDctoCR = nullptr;
  nrw::TField *SeqCR = nullptr;
  nrw::TField *StatusCR = nullptr;
  nrw::TField *SerieNS = nullptr;
  nrw::TField *NumeroNS = nullptr;
  nrw::TField *NfseNumero = nullptr;
  nrw::TField *VistaPrazo = nullptr;
  nrw::TField *ValorRetido = nullptr;
  static nrw::MapperMembers<TnMapperContas> Members() {
    return {{"CodigoEscrit", &TnMapperContas::CodigoEscrit},
            {"CodigoCliente", &TnMapperContas::CodigoCliente},
            {"DataRctoCR", &TnMapperContas::DataRctoCR},
            {"ValorRctoCR", &TnMapperContas::ValorRctoCR},
            {"DescontoRctoCR", &TnMapperContas::DescontoRctoCR},
            {"Nome", &TnMapperContas::Nome},
            {"ValorTarifa", &TnMapperContas::ValorTarifa},
            {"DataVctoCR", &TnMapperContas::DataVctoCR},
            {"ValorCR", &TnMapperContas::ValorCR},
            {"RazaoSocialCliente", &TnMapperContas::RazaoSocialCliente},
            {"MultaJuro", &TnMapperContas::MultaJuro},
            {"ValorDevolver", &TnMapperContas::ValorDevolver},
            {"NumeroDctoCR", &TnMapperContas::NumeroDctoCR},
            {"SeqCR", &TnMapperContas::SeqCR},
            {"StatusCR", &TnMapperContas::StatusCR},
            {"SerieNS", &TnMapperContas::SerieNS},
            {"NumeroNS", &TnMapperContas::NumeroNS},
            {"NfseNumero", &TnMapperContas::NfseNumero},
            {"VistaPrazo", &TnMapperContas::VistaPrazo},
            {"ValorRetido", &TnMapperContas::ValorRetido}};
  }
};

// A term invoice and one of its listed services (the service filter).
struct TnMapperServicoNota : nrw::TObject {
  nrw::TField *CodigoEscrit = nullptr;
  nrw::TField *SerieNS = nullptr;
  nrw::TField *NumeroNS = nullptr;
  nrw::TField *ValorTotalServNotaItem = nullptr;
  nrw::TField *ValorServico = nullptr;
  nrw::TField *ValorBonif = nullptr;
  nrw::TField *ValorLiquido = nullptr;
  nrw::TField *NfseNumero = nullptr;
  static nrw::MapperMembers<TnMapperServicoNota> Members() {
    return {{"CodigoEscrit", &TnMapperServicoNota::CodigoEscrit},
            {"SerieNS", &TnMapperServicoNota::SerieNS},
            {"NumeroNS", &TnMapperServicoNota::NumeroNS},
            {"ValorTotalServNotaItem", &TnMapperServicoNota::ValorTotalServNotaItem},
            {"ValorServico", &TnMapperServicoNota::ValorServico},
            {"ValorBonif", &TnMapperServicoNota::ValorBonif},
            {"ValorLiquido", &TnMapperServicoNota::ValorLiquido},
            {"NfseNumero", &TnMapperServicoNota::NfseNumero}};
  }
};
