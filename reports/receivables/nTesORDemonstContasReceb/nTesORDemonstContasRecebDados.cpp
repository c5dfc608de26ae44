// The three aggregate statements (A pending balance, B billing, C receipts)
// and their merge into cdsDados: one row, or one row per office with the
// office break. Sums come from the database as they are, nothing rounded;
// a null sum reads as 0.
#include "nTesORDemonstContasReceb.h"

#include "app/Queries.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// Ties each receivable to its client's contract in the same office. Every statement adds
// FFiltroContrato right after this join, so when ended contracts are excluded, a receivable counts
// only while its client's contract has no end date.
const char *const kContratoJoin = " join ServicoContrato sc "
                                  "   on cr.CodigoEscrit = sc.CodigoEscrit "
                                  "     and cr.CodigoCliente = sc.CodigoCliente ";

// Receipts of receivables, the body of parts A2 and A3.
const char *const kRecebidasJoin = "      sum(cri.ValorRctoCR) Valor "
                                   " from ContaRecebida cri "
                                   " join ContaReceber cr "
                                   "   on cri.CodigoEscrit = cr.CodigoEscrit "
                                   "  and cri.NumeroDctoCr = cr.NumeroDctoCR ";

} // namespace

// Returns an empty string when no office list was given. Otherwise it rewrites every
// case-sensitive "CodigoEscrit" in the condition to the given column and adds a trailing space, so
// the next clause stays separated; for example, "cr.CodigoEscrit" moves the condition onto the
// receivables table.
std::string TnTesORDemonstContasReceb::FiltroEscrit(const std::string &coluna) const {
  if (FFiltroEscrit.empty())
    return "";
  return StringReplace(FFiltroEscrit, "CodigoEscrit", coluna, rfReplaceAll) + " ";
}

// Builds a union of one-row sums tagged by Ordem: A1 is the receivables due by :pDataBase and not
// in status 3, A2 is what was received on them by that date, and A3, monthly only, adds later
// receipts. Every part uses the same :pDataBase, which AbrirBlocos fills with one value. Without
// the office break, each part is an aggregate with no group by, so it yields exactly one row even
// when nothing matches.
std::string TnTesORDemonstContasReceb::SqlPendente() const {
  const bool q = FQuebraEscrit;
  std::string sql = "select ";
  if (q)
    sql += "cr.CodigoEscrit, ";
  sql += std::string("      cast('A1' as VarChar(2)) Ordem, ") + "      sum(cr.ValorCR) Valor " +
         " from ContaReceber cr" + kContratoJoin + "where cr.DataVctoCR <= :pDataBase " + "  and cr.StatusCR <> 3 " +
         FFiltroContrato + FiltroEscrit("cr.CodigoEscrit");
  if (q)
    sql += "group by CodigoEscrit ";

  sql += "union select ";
  if (q)
    sql += "cri.CodigoEscrit, ";
  sql += std::string("      cast('A2' as VarChar(2)) Ordem, ") + kRecebidasJoin + kContratoJoin +
         "where cri.DataRctoCR <= :pDataBase " + "  and cr.StatusCR <> 3 " + FFiltroContrato + FFiltroEscritCri;
  if (q)
    sql += "group by cri.CodigoEscrit ";

  // Receipts after the pending date of receivables due up to it and settled
  // now: open at that date, so they count as pending.
  if (FEHDemonstrMensal) {
    sql += "union select ";
    if (q)
      sql += "cri.CodigoEscrit, ";
    sql += std::string("      cast('A3' as VarChar(2)) Ordem, ") + kRecebidasJoin + kContratoJoin +
           "where cri.DataRctoCR > :pDataBase " + "  and cr.DataVctoCR <= :pDataBase " + "  and cr.StatusCR = 3 " +
           FFiltroContrato + FFiltroEscritCri;
    if (q)
      sql += "group by cri.CodigoEscrit ";
  }
  // With the break this sorts by office and then Ordem, so an office's parts are adjacent;
  // MesclarPendente depends on that to close each office. Without the break, column 1 is Ordem.
  return sql + (q ? "order by 1, 2" : "order by 1");
}

// B1 sums the net value of uncancelled invoices with VistaPrazo = 1 issued in the B1 range; B2
// sums ValorCR of receivables issued in the B2 range. The "%s" in B2 is filled by the Format call
// at the end, which runs on the whole text.
std::string TnTesORDemonstContasReceb::SqlFaturamento() const {
  const bool q = FQuebraEscrit;
  std::string sql = "select ";
  if (q)
    sql += "sn.CodigoEscrit CodigoEscrit, ";
  // A cancelled cash invoice billed nothing.
  sql += std::string("      cast('B1' as VarChar(2)) Ordem, ") + "      sum(sn.ValorLiquido) Valor " +
         " from ServicoNota sn" + " join ServicoContrato sc " + "   on sn.CodigoEscrit = sc.CodigoEscrit " +
         "     and sn.CodigoCliente = sc.CodigoCliente " +
         "where sn.DataEmissaoNS between :pDataInicialB1 and :pDataFinalB1 " + "and sn.VistaPrazo = 1 " +
         "and sn.CanceladaNS = '0' " + FFiltroContrato + FiltroEscrit("sn.CodigoEscrit");
  // Grouped by the selected column: Firebird refuses a select list whose
  // column is not the grouped one, even when the join makes them equal.
  if (q)
    sql += "group by sn.CodigoEscrit ";

  sql += "union select ";
  if (q)
    sql += "cr.CodigoEscrit, ";
  // This placeholder receives the monthly issue-versus-due month condition, or a blank in the
  // three-month layout.
  sql += std::string("      cast('B2' as VarChar(2)) Ordem, ") + "      sum(ValorCR) Valor " +
         " from ContaReceber cr " + kContratoJoin +
         "where cr.DATAEMISSAOCR between :pDataInicialB2 and :pDataFinalB2 " + " %s " + FFiltroContrato +
         FiltroEscrit("cr.CodigoEscrit");
  if (q)
    sql += "group by cr.CodigoEscrit ";
  sql += q ? "order by 1, 2" : "order by 1";

  // Monthly: only receivables due in a month whose number differs from their
  // issue month's (the year is not compared).
  return Format(
      sql, {FEHDemonstrMensal ? " and extract(Month from DATAEMISSAOCR) <> extract(Month from DATAVCTOCR)  " : " "});
}

// A single part with no Ordem column: six sums over the receipts dated in the C1 range, with
// ValorDevolver renamed Credito. Without the break it always returns one row; with the break it
// returns one row per office that has receipts.
std::string TnTesORDemonstContasReceb::SqlRecebimentos() const {
  const bool q = FQuebraEscrit;
  std::string sql = "select ";
  if (q)
    sql += "crb.CodigoEscrit, ";
  sql += std::string("      sum(crb.ValorRctoCR) ValorRctoCR, ") + "      sum(crb.MultaRctoCR) MultaRctoCR, " +
         "      sum(crb.JuroRctoCR) JuroRctoCR, " + "      sum(crb.DescontoRctoCR) DescontoRctoCR, " +
         "      sum(crb.ValorTarifa) ValorTarifa, " + "      sum(crb.ValorDevolver) Credito " +
         " from ContaRecebida crb" + " join ContaReceber cr " + "   on crb.codigoEscrit = cr.codigoEscrit and " +
         "     crb.numeroDCTOCR = cr.numeroDCTOCR " + kContratoJoin +
         "where crb.DataRctoCR between :pDataInicialC1 and :pDataFinalC1 " + FFiltroContrato +
         FiltroEscrit("crb.CodigoEscrit");
  if (q)
    sql += "group by crb.CodigoEscrit ";
  return sql + (q ? "order by 1, 2" : "order by 1");
}

// Holds the merged values: ten float columns, with CodigoEscrit added first under the office
// break. The index on CodigoEscrit is what lets EditarLinha's FindKey find an office's row.
// Without the break there is only ever one row, so no index is set.
void TnTesORDemonstContasReceb::CriarDados() {
  cdsDados = std::make_unique<TnClientDataSet>(nullptr);
  TFieldDefs &defs = cdsDados->FieldDefs();
  if (FQuebraEscrit)
    defs.Add("CodigoEscrit", ftInteger);
  for (const char *coluna : {"SaldoPendente", "Faturamento", "FatAVista", "FatAPrazo", "Recebimentos", "Multa", "Juro",
                             "Desconto", "Tarifa", "Credito"})
    defs.Add(coluna, ftFloat);
  cdsDados->CreateDataSet();
  if (FQuebraEscrit)
    cdsDados->SetIndexFieldNames("CodigoEscrit");
}

// Monthly: pending at the end of the base month, billing over the base month, receipts over the
// next month. Three-month: pending at the end of the month two before, billing over the month
// before, and receipts from the base day itself to the end of its month. So, for a base day in
// March, that is pending to the end of January, billing over February and receipts for the rest of
// March.
void TnTesORDemonstContasReceb::AbrirBlocos() {
  const Variant data = Variant::FromDate(DataPendente());
  curPendente = ExecutarSQL(SqlPendente(), VarArrayOf({data}));

  const TDateTime ini = FEHDemonstrMensal ? StartOfTheMonth(FDataBase) : FDataBaseAnt1Mes;
  const TDateTime fim = FEHDemonstrMensal ? EndOfTheMonth(FDataBase) : FPeriodoDatas->FinalPeriodo(ini, paMensal);
  const Variant b1 = Variant::FromDate(ini), b2 = Variant::FromDate(fim);
  // Two values per billing part, in parameter order: B1 start and end, then B2 start and end, here
  // with the same bounds.
  curFaturamento = ExecutarSQL(SqlFaturamento(), VarArrayOf({b1, b2, b1, b2}));

  const TDateTime c1 = FEHDemonstrMensal ? FDataIniProxMes : FDataBase;
  const TDateTime c2 = FEHDemonstrMensal ? FDataFimProxMes : FPeriodoDatas->FinalPeriodo(FDataBase, paMensal);
  curRecebimentos = ExecutarSQL(SqlRecebimentos(), VarArrayOf({Variant::FromDate(c1), Variant::FromDate(c2)}));
}

// Caches the column indexes that Valor, EditarLinha and the merges read, then merges A, B and C in
// that order. A runs first because it appends to an empty set, while B and C edit existing rows or
// append an office that had no pending balance.
void TnTesORDemonstContasReceb::MesclarBlocos() {
  const TnClientDataSet &d = *cdsDados;
  ixCodigoEscrit = FQuebraEscrit ? d.FieldByName("CodigoEscrit")->Index() : -1;
  ixSaldoPendente = d.FieldByName("SaldoPendente")->Index();
  ixFaturamento = d.FieldByName("Faturamento")->Index();
  ixFatAVista = d.FieldByName("FatAVista")->Index();
  ixFatAPrazo = d.FieldByName("FatAPrazo")->Index();
  ixRecebimentos = d.FieldByName("Recebimentos")->Index();
  ixMulta = d.FieldByName("Multa")->Index();
  ixJuro = d.FieldByName("Juro")->Index();
  ixDesconto = d.FieldByName("Desconto")->Index();
  ixTarifa = d.FieldByName("Tarifa")->Index();
  ixCredito = d.FieldByName("Credito")->Index();
  MesclarPendente();
  MesclarFaturamento();
  MesclarRecebimentos();
}

// Leaves the row in Edit or Append state; the caller must set its values and Post. Without the
// break, the first call appends and later calls edit the current row, which is the only one.
void TnTesORDemonstContasReceb::EditarLinha(int codigoEscrit) {
  TnClientDataSet &d = *cdsDados;
  if (FQuebraEscrit) {
    if (d.FindKey({Variant(codigoEscrit)}))
      d.Edit();
    else
      d.Append();
    d.Fields(ixCodigoEscrit)->SetAsInteger(codigoEscrit);
  } else if (d.IsEmpty()) {
    d.Append();
  } else {
    d.Edit();
  }
}

// Accumulates A1 − A2 + A3 and writes a row once the next row belongs to another office or the
// data ends. After Next, escrit reads the next row, so the comparison is against the following
// office. Example: (5,A1,100), (5,A2,30), (7,A1,50) gives office 5 a balance of 70 and office 7 a
// balance of 50. Without the break, every row adds into the one row.
void TnTesORDemonstContasReceb::MesclarPendente() {
  TnClientDataSet &a = *curPendente;
  TField *ordem = a.FieldByName("Ordem");
  TField *valor = a.FieldByName("Valor");
  TField *escrit = FQuebraEscrit ? a.FieldByName("CodigoEscrit") : nullptr;
  double pendente = 0;
  for (a.First(); !a.Eof();) {
    const std::string parte = ordem->AsString();
    if (parte == "A2")
      pendente -= valor->AsFloat();
    else if (parte == "A1" || parte == "A3")
      pendente += valor->AsFloat();
    const int codigo = escrit ? escrit->AsInteger() : 0;
    a.Next();
    if (!a.Eof() && (!escrit || escrit->AsInteger() == codigo))
      continue;
    cdsDados->Append();
    if (escrit)
      cdsDados->Fields(ixCodigoEscrit)->SetAsInteger(codigo);
    cdsDados->Fields(ixSaldoPendente)->SetAsFloat(pendente);
    cdsDados->Post();
    pendente = 0;
  }
}

// Each office has at most one B1 and one B2 row, so the values are assigned rather than added.
// Example: (5,B1,200) and (5,B2,300) give FatAVista 200, FatAPrazo 300 and Faturamento 500. Both
// are reset after each office, so a missing part writes 0.
void TnTesORDemonstContasReceb::MesclarFaturamento() {
  TnClientDataSet &b = *curFaturamento;
  TField *ordem = b.FieldByName("Ordem");
  TField *valor = b.FieldByName("Valor");
  TField *escrit = FQuebraEscrit ? b.FieldByName("CodigoEscrit") : nullptr;
  double aVista = 0, aPrazo = 0;
  for (b.First(); !b.Eof();) {
    const std::string parte = ordem->AsString();
    if (parte == "B1")
      aVista = valor->AsFloat();
    else if (parte == "B2")
      aPrazo = valor->AsFloat();
    const int codigo = escrit ? escrit->AsInteger() : 0;
    b.Next();
    if (!b.Eof() && (!escrit || escrit->AsInteger() == codigo))
      continue;
    EditarLinha(codigo);
    cdsDados->Fields(ixFatAVista)->SetAsFloat(aVista);
    cdsDados->Fields(ixFatAPrazo)->SetAsFloat(aPrazo);
    cdsDados->Fields(ixFaturamento)->SetAsFloat(aVista + aPrazo);
    cdsDados->Post();
    aVista = aPrazo = 0;
  }
}

// Each source row already holds one office's totals, so there is no grouping loop: every row edits
// or appends its office and copies the six sums through the origin-to-destination table.
void TnTesORDemonstContasReceb::MesclarRecebimentos() {
  TnClientDataSet &c = *curRecebimentos;
  TField *escrit = FQuebraEscrit ? c.FieldByName("CodigoEscrit") : nullptr;
  const struct {
    TField *origem;
    int destino;
  } colunas[] = {{c.FieldByName("ValorRctoCR"), ixRecebimentos}, {c.FieldByName("MultaRctoCR"), ixMulta},
                 {c.FieldByName("JuroRctoCR"), ixJuro},          {c.FieldByName("DescontoRctoCR"), ixDesconto},
                 {c.FieldByName("ValorTarifa"), ixTarifa},       {c.FieldByName("Credito"), ixCredito}};
  for (c.First(); !c.Eof(); c.Next()) {
    EditarLinha(escrit ? escrit->AsInteger() : 0);
    for (const auto &col : colunas)
      cdsDados->Fields(col.destino)->SetAsFloat(col.origem->AsFloat());
    cdsDados->Post();
  }
}

} // namespace nrw
