/*
 * Binds dataset columns to TField pointers for the client account statement's rows: clients,
 * statement lines, receivables, offices, receipts and service invoices. Each struct holds one
 * pointer per column, each starting as nullptr, and a static Members() that pairs a column name
 * with the member it fills. The string in each pair, not the member's identifier, is the name that
 * must agree with the selected column, so renaming a member leaves its column unchanged.
 */
#pragma once
// Row mappers of the client account statement: one TField* per column, bound
// by name. One class serves the period and the previous-balance statements;
// a member whose column a statement does not select stays nullptr and is not
// read for that statement.
#include "data/Field.h"
#include "data/Mapper.h"
#include "rtl/Object.h"

namespace nrw {

// Three columns per client row; CodigoCliente and RazaoSocialCliente use the same column names as
// TnMapperDados, so one select can carry both.
struct TnMapperCliente : TObject {
  TField *CodigoCliente = nullptr;
  TField *RazaoSocialCliente = nullptr;
  TField *InscrFederal = nullptr;
  // Members() builds a new list on each call; a member missing from this list is never bound and
  // stays nullptr whatever the statement selects.
  static MapperMembers<TnMapperCliente> Members() {
    return {{"CodigoCliente", &TnMapperCliente::CodigoCliente},
            {"RazaoSocialCliente", &TnMapperCliente::RazaoSocialCliente},
            {"InscrFederal", &TnMapperCliente::InscrFederal}};
  }
};

// One row per statement line, with debit and credit as separate columns; a reader that uses either
// value needs that column selected, or the pointer stays nullptr.
struct TnMapperDados : TObject {
  TField *CodigoCliente = nullptr;
  TField *RazaoSocialCliente = nullptr;
  TField *Data = nullptr;
  TField *Historico = nullptr;
  TField *NumeroDcto = nullptr;
  TField *ValorDebito = nullptr;
  TField *ValorCredito = nullptr;
  TField *Parcela = nullptr;
  // Adding a column takes both a new member and an entry here; an entry whose name the select
  // lacks leaves its member nullptr.
  static MapperMembers<TnMapperDados> Members() {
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

// The receivable reaches its invoice through SerieNS and NumeroNS and its office through
// CodigoEscrit, the same column names that TnMapperNotaFiscal and TnMapperEscritorio bind.
struct TnMapperContaReceber : TObject {
  TField *CodigoCliente = nullptr;
  TField *DataEmissaoCR = nullptr;
  TField *NumeroDctoCR = nullptr;
  TField *ValorCR = nullptr;
  TField *StatusCR = nullptr;
  TField *SerieNS = nullptr;
  TField *NumeroNS = nullptr;
  TField *CodigoEscrit = nullptr;
  TField *ObservCr = nullptr;
  static MapperMembers<TnMapperContaReceber> Members() {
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

// Two columns; CodigoEscrit is also bound by the receivable, receipt and invoice mappers, which is
// how their rows meet an office's name.
struct TnMapperEscritorio : TObject {
  TField *CodigoEscrit = nullptr;
  TField *Nome = nullptr;
  static MapperMembers<TnMapperEscritorio> Members() {
    return {{"CodigoEscrit", &TnMapperEscritorio::CodigoEscrit}, {"Nome", &TnMapperEscritorio::Nome}};
  }
};

// The document number is bound as "NumeroDctoCr" here and as "NumeroDctoCR" in
// TnMapperContaReceber; each string is matched on its own, so a change to one does not carry to
// the other.
struct TnMapperContaRecebida : TObject {
  TField *CodigoCliente = nullptr;
  TField *NumeroDctoCr = nullptr;
  TField *DataRctoCR = nullptr;
  TField *ValorRctoCR = nullptr;
  TField *MultaRctoCR = nullptr;
  TField *JuroRctoCR = nullptr;
  TField *DescontoRctoCR = nullptr;
  TField *CodigoEscrit = nullptr;
  TField *ValorDevolver = nullptr;
  TField *DataDevValor = nullptr;
  TField *DataEmissaoNS = nullptr;
  TField *OrigemDado = nullptr;
  TField *ObservRcto = nullptr;
  // Thirteen entries, one per member, in declaration order.
  static MapperMembers<TnMapperContaRecebida> Members() {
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

// Twenty columns; a statement that selects only some of them leaves the others nullptr, so each
// reader must touch only the columns its own select names.
struct TnMapperNotaFiscal : TObject {
  TField *SerieNS = nullptr;
  TField *NumeroNS = nullptr;
  TField *CodigoCliente = nullptr;
  TField *DataEmissaoNS = nullptr;
  TField *ValorBruto = nullptr;
  TField *ValorCreditoBonif = nullptr;
  TField *ValorIRRF = nullptr;
  TField *ValorCSLL = nullptr;
  TField *ValorPIS = nullptr;
  TField *ValorCOFINS = nullptr;
  TField *ValorINSS = nullptr;
  TField *ValorISSRetido = nullptr;
  TField *VistaPrazo = nullptr;
  TField *CodigoEscrit = nullptr;
  TField *ValorLiquido = nullptr;
  TField *CodigoServicoEscrit = nullptr;
  TField *ValorTotalServNotaItem = nullptr;
  TField *TipoServico = nullptr;
  TField *Observacao = nullptr;
  TField *NotaCalculada = nullptr;
  // SerieNS, NumeroNS and CodigoEscrit here carry the same names as in TnMapperContaReceber, which
  // lets an invoice row be matched to its receivable by value.
  static MapperMembers<TnMapperNotaFiscal> Members() {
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

} // namespace nrw
