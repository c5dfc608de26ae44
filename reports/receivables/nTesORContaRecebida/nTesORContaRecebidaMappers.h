/*
 * Two plain column holders for the receipts report, each with one pointer per result column. Every
 * pointer starts null and is filled only when a data set binds the struct through the name table
 * that Members returns. TnMapperContas covers the twenty columns of the main statement.
 * TnMapperServicoNota covers the eight columns of the service filter. Neither struct owns the
 * fields it points to, so a pointer is usable only while the data set that bound it is open.
 */
#pragma once
// Row mappers of the receipts report: one TField* per column, bound by name.
#include "data/Field.h"
#include "data/Mapper.h"
#include "rtl/Object.h"

namespace nrw {

// A row of the main statement: a receipt of a receivable or a cash invoice.
struct TnMapperContas : TObject {
  // Stays null until a data set binds the struct, so reading any member before binding
  // dereferences null.
  TField *CodigoEscrit = nullptr;
  TField *CodigoCliente = nullptr;
  TField *DataRctoCR = nullptr;
  TField *ValorRctoCR = nullptr;
  TField *DescontoRctoCR = nullptr;
  TField *Nome = nullptr;
  TField *ValorTarifa = nullptr;
  TField *DataVctoCR = nullptr;
  TField *ValorCR = nullptr;
  TField *RazaoSocialCliente = nullptr;
  TField *MultaJuro = nullptr;
  TField *ValorDevolver = nullptr;
  TField *NumeroDctoCR = nullptr;
  TField *SeqCR = nullptr;
  TField *StatusCR = nullptr;
  TField *SerieNS = nullptr;
  TField *NumeroNS = nullptr;
  TField *NfseNumero = nullptr;
  TField *VistaPrazo = nullptr;
  TField *ValorRetido = nullptr;
  // Pairs each column name with the member it fills. A name must be spelled as the statement's
  // column alias for the pointer to be set, and a column added to the struct does nothing until it
  // is listed here as well.
  static MapperMembers<TnMapperContas> Members() {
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
struct TnMapperServicoNota : TObject {
  // Same binding rule as the main row: null until a data set binds the struct by the names below.
  TField *CodigoEscrit = nullptr;
  TField *SerieNS = nullptr;
  TField *NumeroNS = nullptr;
  TField *ValorTotalServNotaItem = nullptr;
  TField *ValorServico = nullptr;
  TField *ValorBonif = nullptr;
  TField *ValorLiquido = nullptr;
  TField *NfseNumero = nullptr;
  // Lists all eight members. Any new column needs both a member and an entry here.
  static MapperMembers<TnMapperServicoNota> Members() {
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

} // namespace nrw
