// Balances and printing: previous balance, running balance, the print walk
// over clients and lines, and the office total.
#include "nTesORExtratoMovimento.h"

#include <cmath>

#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

// Relabels the column headings for the layout. Layout 3 prints one closing-balance row per client,
// so the date column is headed "Cliente" and the other headings are blanked. A label missing from
// the report definition stops the run with an exception.
void TnTesORExtratoMovimento::ConfigurarTitulosColunas() {
  auto titulo = [&](const char *nome, const std::string &caption) {
    TnpqLabel *label = Report->LabelByName(nome);
    if (!label)
      throw Exception(std::string("A definição do relatório não tem o rótulo ") + nome + ".");
    label->SetCaption(caption);
  };
  if (FModelo == 3) {
    titulo("EtiData", "Cliente");
    titulo("EtiHistorico", "");
    titulo("EtiNumeroDcto", "");
    titulo("EtiDebito", "");
    titulo("EtiCredito", "");
  } else {
    titulo("EtiData", "Data   ");
    titulo("EtiHistorico", "Histórico");
    titulo("EtiNumeroDcto", "Nr. Documento");
    titulo("EtiDebito", "Débito");
    titulo("EtiCredito", "Crédito");
  }
}

// With pOrdenar 1, rows sort by client code; any other value sorts by company name, with the code
// breaking ties. Within a client, rows sort by date, and on one date lines with credit 0 (the
// debits) come before lines with a positive credit. The index is set only when it differs from the
// current one.
void TnTesORExtratoMovimento::OrdenarDados() {
  const int ordenar = StrToInt(Report->GetParams()->GetValues("pOrdenar"));
  const std::string indice = ordenar == 1 ? "CODIGOCLIENTE;DATA;VALORCREDITO;VALORDEBITO"
                                          : "RAZAOSOCIALCLIENTE;CODIGOCLIENTE;DATA;VALORCREDITO;VALORDEBITO";
  if (cdsDados->IndexFieldNames() != indice)
    cdsDados->SetIndexFieldNames(indice);
}

// Applies the current statement line to a running balance: a debit adds and a credit subtracts,
// each step rounded to two places. Example: 100.00 with debit 30.00 and credit 10.00 gives 120.00.
double TnTesORExtratoMovimento::CalcularSaldo(double saldo) {
  const double debito = FDados->ValorDebito->AsFloat();
  const double credito = FDados->ValorCredito->AsFloat();
  if (debito != 0)
    saldo = RoundValor(saldo + debito, 2);
  if (credito != 0)
    saldo = RoundValor(saldo - credito, 2);
  return saldo;
}

// With no office the client's receivables are taken across every office; with one, only those of
// that office.
double TnTesORExtratoMovimento::SaldoAnteriorCliente(std::optional<int> escritorio, int cliente) {
  if (!escritorio) {
    curContaReceberSaldoAnt->SetIndexFieldNames("CodigoCliente");
    curContaReceberSaldoAnt->SetRange({Variant(cliente)}, {Variant(cliente)});
  } else {
    curContaReceberSaldoAnt->SetIndexFieldNames("CodigoEscrit;CodigoCliente");
    curContaReceberSaldoAnt->SetRange({Variant(*escritorio), Variant(cliente)},
                                      {Variant(*escritorio), Variant(cliente)});
  }
  SemRange semReceber{curContaReceberSaldoAnt.get()};
  cdsNotaFiscalSaldoAnt->SetIndexFieldNames("CodigoEscrit;SerieNS;NumeroNS");
  cdsContaRecebidaSaldoAnt->SetIndexFieldNames("NumeroDctoCR;CODIGOESCRIT");

  const TnMapperContaReceber &cr = *FSaldoContaReceber;
  const TnMapperNotaFiscal &nf = *FSaldoNotaFiscal;
  const TnMapperContaRecebida &rc = *FSaldoRecebimento;
  double saldo = 0;
  curContaReceberSaldoAnt->First();
  // Each receivable adds to the balance either its own value or, on first sight, its invoice's
  // values, and then subtracts the receipts of its document.
  while (!curContaReceberSaldoAnt->Eof()) {
    {
      const std::vector<Variant> nota{Variant(cr.CodigoEscrit->AsInteger()), Variant(cr.SerieNS->AsString()),
                                      Variant(cr.NumeroNS->AsInteger())};
      cdsNotaFiscalSaldoAnt->SetRange(nota, nota);
      SemRange semNota{cdsNotaFiscalSaldoAnt.get()};
      // No invoice under the receivable's office, series and number, so the receivable's own value
      // counts.
      if (cdsNotaFiscalSaldoAnt->IsEmpty()) {
        saldo = RoundValor(saldo + cr.ValorCR->AsFloat(), 2);
      } else if (nf.NotaCalculada->AsInteger() == 0) {
        // The invoice counts once, whole and less its withheld taxes, at its
        // first receivable; later installments find it marked.
        bool primeira = true;
        while (!cdsNotaFiscalSaldoAnt->Eof()) {
          const double valor = nf.ValorTotalServNotaItem->AsFloat();
          // An item with a negative service type reduces the balance instead of raising it.
          saldo = nf.TipoServico->AsInteger() < 0 ? RoundValor(saldo - valor, 2) : RoundValor(saldo + valor, 2);
          if (primeira) {
            for (TField *imposto :
                 {nf.ValorIRRF, nf.ValorCSLL, nf.ValorPIS, nf.ValorCOFINS, nf.ValorINSS, nf.ValorISSRetido})
              saldo = RoundValor(saldo - imposto->AsFloat(), 2);
            primeira = false;
          }
          // Marking each item row of the in-memory invoice set means a later installment of the
          // same invoice finds NotaCalculada set and adds nothing. Nothing in this method clears
          // the mark.
          cdsNotaFiscalSaldoAnt->Edit();
          nf.NotaCalculada->SetAsInteger(1);
          cdsNotaFiscalSaldoAnt->Post();
          cdsNotaFiscalSaldoAnt->Next();
        }
      }

      // The receipts of this document and office are subtracted. A discount counts as received, so
      // 90.00 received with a 10.00 discount lowers the balance by 100.00.
      const std::vector<Variant> dcto{Variant(cr.NumeroDctoCR->AsString()), Variant(cr.CodigoEscrit->AsInteger())};
      cdsContaRecebidaSaldoAnt->SetRange(dcto, dcto);
      SemRange semRecebida{cdsContaRecebidaSaldoAnt.get()};
      while (!cdsContaRecebidaSaldoAnt->Eof()) {
        double valor = rc.ValorRctoCR->AsFloat();
        const double desconto = rc.DescontoRctoCR->AsFloat();
        if (desconto > 0)
          valor = RoundValor(valor + desconto, 2);
        const double devolver = rc.ValorDevolver->AsFloat();
        // A refund counts only when dated no later than the end date. Origin 4 is dated by the
        // invoice's emission, other origins by the refund date. Example: 100.00 received with
        // 20.00 refunded lowers the balance by 80.00.
        if (devolver > 0) {
          const TDateTime data =
              rc.OrigemDado->AsInteger() == 4 ? rc.DataEmissaoNS->AsDateTime() : rc.DataDevValor->AsDateTime();
          if (data > 0 && data <= FDataFinal)
            valor = RoundValor(valor - devolver, 2);
        }
        saldo = RoundValor(saldo - valor, 2);
        cdsContaRecebidaSaldoAnt->Next();
      }
    }
    curContaReceberSaldoAnt->Next();
  }
  return saldo;
}

// Keeps the texts in FSaldoTexto and FParentTexto so the next line can carry them as the
// transported balance. The sign test rounds to cents first. Example: -12.50 gives "(" followed by
// 12.50 in the mask, and pParent ")".
void TnTesORExtratoMovimento::SetSaldo(TnParamRef &variavel, double valor) {
  TnpqPowerParam &params = *Report->GetParams();
  const bool negativo = RoundValor(valor, 2) < 0;
  FSaldoTexto = negativo ? "(" + FormatFloat(FMascara, std::fabs(valor)) : FormatFloat(FMascara, valor);
  FParentTexto = negativo ? ")" : "";
  variavel.Set(params, FSaldoTexto);
  FVarParent.Set(params, FParentTexto);
}

void TnTesORExtratoMovimento::EscreverLinha(TDateTime data, const std::string &historico, const std::string &documento,
                                            double debito, double credito) {
  TnpqPowerParam &params = *Report->GetParams();
  FVarData.Set(params, FormatDateTime("dd/mm/yyyy", data));
  FVarHistorico.Set(params, historico);
  FVarNumeroDocumento.Set(params, documento);
  FVarValorDebito.Set(params, FormatFloat(FMascara, debito));
  FVarValorCredito.Set(params, FormatFloat(FMascara, credito));
}

// Only the flagged parts are written, and everything is cleared afterwards, so a second call
// writes nothing.
void TnTesORExtratoMovimento::EscreverPendente() {
  if (FPendente.saldo)
    SetSaldo(FVarSaldoAtual, FPendente.valorSaldo);
  if (FPendente.linha)
    EscreverLinha(FPendente.data, VarToStr(FPendente.historico), VarToStr(FPendente.documento), FPendente.debito,
                  FPendente.credito);
  FPendente = Pendente();
}

// Positions the client list on the client, so FCliente then reads that client's fields.
bool TnTesORExtratoMovimento::LocalizarCliente(int cliente) { return curClientes->FindKey({Variant(cliente)}); }

// Whether the client's lines, from the current one on, hold one with a
// document. A first line of 0,00 / 0,00 (a share rounded away) is no sign of
// a client without movement when lines follow it.
bool TnTesORExtratoMovimento::ClienteTemDocumento(int cliente) {
  // The bookmark returns the table to the row the caller stands on, which ImprimirDados goes on to
  // read and print.
  const TBookmark inicio = cdsDados->GetBookmark();
  bool tem = false;
  for (; !cdsDados->Eof() && FDados->CodigoCliente->AsInteger() == cliente; cdsDados->Next())
    if (!Trim(FDados->NumeroDcto->AsString()).empty()) {
      tem = true;
      break;
    }
  cdsDados->GotoBookmark(inicio);
  return tem;
}

// Cash invoices and clients without lines are added before the sort index is chosen. The walk then
// depends on each client's rows being contiguous under that index.
void TnTesORExtratoMovimento::ImprimirDados() {
  LinhasNotasVista();
  IncluirClientesSemMovimento();
  OrdenarDados();

  ASaldoAtual = 0;
  FPendente = Pendente();
  int contador = 0;
  const int total = cdsDados->RecordCount();
  // With FQuebra 1 the previous balance spans all offices; otherwise it covers the office the
  // office mapper stands on.
  const std::optional<int> escritorio =
      FQuebra == 1 ? std::nullopt : std::optional<int>(FEscritorio->CodigoEscrit->AsInteger());
  bool clienteVisto = false;
  int clienteAtual = 0;

  cdsDados->First();
  while (!cdsDados->Eof()) {
    const int cliente = FDados->CodigoCliente->AsInteger();
    if (!clienteVisto || cliente != clienteAtual) {
      // A client missing from the list prints without a name or registration.
      const bool achou = LocalizarCliente(cliente);
      // The previous client's closing balance goes into the office total before ASaldoAtual is
      // replaced.
      if (clienteVisto)
        FTotalEscritAtual += ASaldoAtual;
      ASaldoAtual = SaldoAnteriorCliente(escritorio, cliente);
      // A client whose first row has no values, whose previous balance is 0 and which has no
      // document line, such as one added only from the client list, prints nothing. It is still
      // marked as seen so that its 0 balance is what the next client adds to the total.
      if (FDados->ValorDebito->AsFloat() == 0 && FDados->ValorCredito->AsFloat() == 0 && ASaldoAtual == 0 &&
          !ClienteTemDocumento(cliente)) {
        clienteVisto = true;
        clienteAtual = cliente;
        cdsDados->Next();
        continue;
      }
      // Section 10 closes the previous client before the next heading. Layout 3 prints no
      // per-client headings.
      if (clienteVisto && FModelo != 3)
        RepPrintSection(10);
      EscreverPendente();
      RepParam("pCliente", IntToStr(cliente) + " " + (achou ? FCliente->RazaoSocialCliente->AsString() : ""));
      RepParam("pInscrFederal", achou ? FCliente->InscrFederal->AsString() : "");
      if (FModelo != 3) {
        SetSaldo(FVarSaldoAnterior, ASaldoAtual);
        // The heading section depends on the client's first row: 13 when that row has no document,
        // 8 otherwise.
        RepPrintSection(Trim(FDados->NumeroDcto->AsString()).empty() ? 13 : 8);
      }
    }

    // Every row moves the balance, but only rows with a document print a line.
    ASaldoAtual = CalcularSaldo(ASaldoAtual);
    const std::string documento = FDados->NumeroDcto->AsString();
    const bool temDocumento = !Trim(documento).empty();
    // Layout 3 prints nothing per line. It keeps the balance and the last documented line for the
    // client's single row.
    if (FModelo == 3) {
      FPendente.saldo = true;
      FPendente.valorSaldo = ASaldoAtual;
      if (temDocumento) {
        FPendente.linha = true;
        FPendente.data = FDados->Data->AsDateTime();
        FPendente.historico = FDados->Historico->Value();
        FPendente.documento = FDados->NumeroDcto->Value();
        FPendente.debito = FDados->ValorDebito->AsFloat();
        FPendente.credito = FDados->ValorCredito->AsFloat();
      }
    } else {
      // What the line before left: a page this line starts carries it.
      FVarSaldoTransportado.Set(*Report->GetParams(), FSaldoTexto);
      FVarParentTransportado.Set(*Report->GetParams(), FParentTexto);
      SetSaldo(FVarSaldoAtual, ASaldoAtual);
      if (temDocumento) {
        EscreverLinha(FDados->Data->AsDateTime(), FDados->Historico->AsString(), documento,
                      FDados->ValorDebito->AsFloat(), FDados->ValorCredito->AsFloat());
        RepPrintSection(9);
        FTemLctoEscritAtual = true;
      }
    }

    clienteVisto = true;
    clienteAtual = cliente;
    cdsDados->Next();
    Report->CSLShowProgress(++contador, total);

    // After a client's last row, layout 3 prints that client only when its closing balance is
    // above 0.
    if (FModelo == 3 && (cdsDados->Eof() || FDados->CodigoCliente->AsInteger() != clienteAtual) && ASaldoAtual > 0) {
      EscreverPendente();
      RepPrintSection(11);
      FTemLctoEscritAtual = true;
    }
  }
  // The last client's closing balance has no following client to add it, so it is added here.
  if (clienteVisto)
    FTotalEscritAtual += ASaldoAtual;
  EscreverPendente();
}

// The office total reuses the client heading variables and prints the accumulated
// FTotalEscritAtual through section 12, then section 11.
void TnTesORExtratoMovimento::ImprimirTotalEscritorio(const std::string &nome) {
  RepParam("pCliente", "**Total " + nome);
  RepParam("pInscrFederal", "");
  SetSaldo(FVarSaldoAtual, FTotalEscritAtual);
  RepPrintSection(12);
  RepPrintSection(11);
}

} // namespace nrw
