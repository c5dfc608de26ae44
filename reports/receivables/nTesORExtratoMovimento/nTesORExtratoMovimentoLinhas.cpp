// The statement lines of one block (an office, or all offices together),
// built in memory from the query rows, and the installment pass.
#include "nTesORExtratoMovimento.h"

#include <map>
#include <unordered_set>

#include "app/SQLDataSet.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

// Builds the empty in-memory table of statement lines. PARCELA holds each line's installment share
// and is hidden from output.
TnTesORExtratoMovimento::TDataSetPtr TnTesORExtratoMovimento::CriarDados() {
  auto ds = std::make_unique<TnClientDataSet>(nullptr);
  ds->FieldDefs().Add("CODIGOCLIENTE", ftInteger);
  ds->FieldDefs().Add("RAZAOSOCIALCLIENTE", ftString, 50);
  ds->FieldDefs().Add("DATA", ftDateTime);
  ds->FieldDefs().Add("HISTORICO", ftString, 80);
  ds->FieldDefs().Add("NUMERODCTO", ftString, 20);
  ds->FieldDefs().Add("VALORDEBITO", ftFloat);
  ds->FieldDefs().Add("VALORCREDITO", ftFloat);
  ds->FieldDefs().Add("PARCELA", ftFloat);
  ds->CreateDataSet();
  ds->SetnLogChanges(false);
  ds->FieldByName("Parcela")->SetVisible(false);
  // FDados is rebound to the new table, and FGrupoLinhas restarts because its positions count rows
  // of this table.
  FDados = &ds->Mapper<TnMapperDados>();
  FGrupoLinhas.clear();
  return ds;
}

void TnTesORExtratoMovimento::AddLinha(int cliente, TDateTime data, const std::string &documento,
                                       const std::string &historico, double debito, double credito, double parcela) {
  // A line with neither debit nor credit is never appended and gets no FGrupoLinhas entry, so
  // entries stay aligned with table positions.
  if (debito == 0 && credito == 0)
    return;
  // A client missing from the list gets no name rather than the one the
  // list happens to stand on.
  if (!FClienteLinhaValido || cliente != FClienteLinha) {
    const bool achou = curClientes->FindKey({Variant(cliente)});
    FNomeClienteLinha = Variant(achou ? FCliente->RazaoSocialCliente->AsString() : "");
    FClienteLinha = cliente;
    FClienteLinhaValido = true;
  }
  cdsDados->Append();
  FDados->CodigoCliente->SetAsInteger(cliente);
  FDados->RazaoSocialCliente->SetValue(FNomeClienteLinha);
  FDados->Data->SetAsDateTime(data);
  FDados->Historico->SetAsString(historico);
  FDados->NumeroDcto->SetAsString(documento);
  FDados->ValorDebito->SetAsFloat(debito);
  FDados->ValorCredito->SetAsFloat(credito);
  FDados->Parcela->SetAsFloat(parcela);
  cdsDados->Post();
  // Only a line scaled by a share other than 1 records its group. Lines kept whole record Empty.
  FGrupoLinhas.push_back(parcela != 1 ? Variant(FGrupoAtual) : Variant());
}

// Receivables are walked by client and emission date. Each one yields either its own line or its
// invoice's lines, followed by its receipts. Installment shares are applied once after that, and
// receipts of receivables outside the period follow.
void TnTesORExtratoMovimento::MontarLinhas() {
  FGrupoLinhas.clear();
  FClienteLinhaValido = false;
  curContaReceber->SetIndexFieldNames("CodigoCliente;DataEmissaoCR");
  // The office is part of the invoice key: with all offices together two
  // offices may bill one client under the same series and number.
  cdsNotaFiscal->SetIndexFieldNames("SerieNS;NumeroNS;CodigoCliente;CodigoEscrit");

  const int receber = curContaReceber->RecordCount();
  int n = 0;
  curContaReceber->First();
  while (!curContaReceber->Eof()) {
    {
      const Variant chave[] = {
          Variant(FContaReceber->SerieNS->AsString()), Variant(FContaReceber->NumeroNS->AsInteger()),
          Variant(FContaReceber->CodigoCliente->AsInteger()), Variant(FContaReceber->CodigoEscrit->AsInteger())};
      const std::vector<Variant> key(std::begin(chave), std::end(chave));
      cdsNotaFiscal->SetRange(key, key);
      SemRange semRange{cdsNotaFiscal.get()};
      // A receivable without a matching invoice becomes a single debit line of its own value.
      if (cdsNotaFiscal->IsEmpty())
        LinhaContaReceber();
      else
        LinhasNotaReceber();
    }
    // A receivable's receipts follow its own lines, so they share its client run.
    RecebimentosDocumento(FContaReceber->CodigoEscrit->AsInteger(), FContaReceber->NumeroDctoCR->AsString());
    curContaReceber->Next();
    Report->CSLShowProgress(++n, receber);
  }

  // This runs before the second receipt loop, but those receipt lines have a share of 1 and would
  // be left unchanged anyway.
  AplicarParcelas();

  // The index now serves FindKey by office and document.
  curContaReceber->SetIndexFieldNames("CodigoEscrit;NumeroDctoCR");
  const int recebidas = cdsContaRecebida->RecordCount();
  n = 0;
  cdsContaRecebida->First();
  while (!cdsContaRecebida->Eof()) {
    // Receipts of receivables issued in the period came with their receivable.
    if (!curContaReceber->FindKey(
            {Variant(FRecebimento->CodigoEscrit->AsInteger()), Variant(FRecebimento->NumeroDctoCr->AsString())}))
      LinhasRecebimento();
    cdsContaRecebida->Next();
    Report->CSLShowProgress(++n, recebidas);
  }
}

void TnTesORExtratoMovimento::LinhaContaReceber() {
  AddLinha(FContaReceber->CodigoCliente->AsInteger(), FContaReceber->DataEmissaoCR->AsDateTime(),
           FContaReceber->NumeroDctoCR->AsString(), "Contas a Receber   " + FContaReceber->ObservCr->AsString(),
           FContaReceber->ValorCR->AsFloat(), 0, 1);
}

void TnTesORExtratoMovimento::LinhasNotaReceber() {
  const std::string documento = FContaReceber->NumeroDctoCR->AsString();
  // A document with "-" is an installment and carries its share of the invoice. Otherwise the
  // invoice goes whole and the document is left empty for LinhasNotaFiscal to fill.
  if (Pos("-", documento) > 0) {
    // An installment carries its share of the invoice. An invoice whose net
    // value is 0 has no share to take: its lines go whole.
    const double liquido = FNotaFiscal->ValorLiquido->AsFloat();
    // Example: net value 900.00 and an installment of 300.00 give a share of 1/3.
    const double parcela = liquido != 0 ? FContaReceber->ValorCR->AsFloat() / liquido : 1;
    LinhasNotaFiscal(parcela, documento);
  } else {
    LinhasNotaFiscal(1, "");
  }
}

// Walks invoice item rows from the current row. Each row gives a debit line; on each invoice's
// first row the withheld taxes follow as credits, and for a cash invoice the net value follows as
// a credit.
void TnTesORExtratoMovimento::LinhasNotaFiscal(double parcela, const std::string &documento) {
  bool primeira = true;
  int linha = 0; // position of a line within its invoice, the same in every installment
  std::string notaAtual;
  auto add = [&](int cliente, TDateTime data, const std::string &doc, const std::string &historico, double debito,
                 double credito) {
    // The group text is the invoice key plus the line's position. The same invoice line therefore
    // gets the same text in every installment, letting AplicarParcelas gather them.
    FGrupoAtual = notaAtual + "|" + std::to_string(linha++);
    AddLinha(cliente, data, doc, historico, debito, credito, parcela);
    FGrupoAtual.clear();
  };

  while (!cdsNotaFiscal->Eof()) {
    const TnMapperNotaFiscal &nf = *FNotaFiscal;
    const std::string chave = nf.SerieNS->AsString() + nf.NumeroNS->AsString() + nf.CodigoCliente->AsString() + "|" +
                              nf.CodigoEscrit->AsString();
    if (primeira) {
      notaAtual = chave;
      linha = 0;
    }
    // Without an installment document, the line shows the invoice's series and number.
    const std::string doc = !Trim(documento).empty() ? documento : nf.SerieNS->AsString() + nf.NumeroNS->AsString();
    const int cliente = nf.CodigoCliente->AsInteger();
    const TDateTime emissao = nf.DataEmissaoNS->AsDateTime();

    // Layouts 2 and 3 take the gross value with a fixed history. Other layouts take the item
    // value, described by its service.
    if (FModelo == 2 || FModelo == 3) {
      add(cliente, emissao, doc, "Emissão ref. Nota Fiscal   " + nf.Observacao->AsString(), nf.ValorBruto->AsFloat(),
          nf.ValorCreditoBonif->AsFloat());
    } else {
      const std::string historico =
          DescricaoServico(nf.CodigoServicoEscrit->AsString()) + " ref. NF   " + nf.Observacao->AsString();
      add(cliente, emissao, doc, historico, nf.ValorTotalServNotaItem->AsFloat(), nf.ValorCreditoBonif->AsFloat());
    }

    if (primeira) {
      add(cliente, emissao, doc, "IRRF ref. Nota Fiscal", 0, nf.ValorIRRF->AsFloat());
      add(cliente, emissao, doc, "CSLL ref. Nota Fiscal", 0, nf.ValorCSLL->AsFloat());
      add(cliente, emissao, doc, "PIS ref. Nota Fiscal", 0, nf.ValorPIS->AsFloat());
      add(cliente, emissao, doc, "COFINS ref. Nota Fiscal", 0, nf.ValorCOFINS->AsFloat());
      add(cliente, emissao, doc, "INSS ref. Nota Fiscal", 0, nf.ValorINSS->AsFloat());
      add(cliente, emissao, doc, "ISS Retido ref. Nota Fiscal", 0, nf.ValorISSRetido->AsFloat());
      // VistaPrazo 1 marks a cash invoice, whose net value is credited at once.
      if (nf.VistaPrazo->AsInteger() == 1)
        add(cliente, emissao, doc, "Líquido ref. Nota Fiscal", 0, nf.ValorLiquido->AsFloat());
    }

    cdsNotaFiscal->Next();
    if (cdsNotaFiscal->Eof())
      break;
    const std::string proxima = FNotaFiscal->SerieNS->AsString() + FNotaFiscal->NumeroNS->AsString() +
                                FNotaFiscal->CodigoCliente->AsString() + "|" + FNotaFiscal->CodigoEscrit->AsString();
    // A change of series, number, client or office starts a new invoice, which resets the
    // positions and repeats the tax lines.
    primeira = proxima != chave;
  }
}

// Looks up the service description with one query per call. The code is placed into the condition
// as given.
std::string TnTesORExtratoMovimento::DescricaoServico(const std::string &codigo) {
  const Variant descricao =
      nDMSQLDataSet()->PegarValorCampo("SERVICOESCRIT", "DESCRSERVICOESCRIT", "CODIGOSERVICOESCRIT = " + codigo);
  return VarToStr(descricao);
}

void TnTesORExtratoMovimento::RecebimentosDocumento(int escritorio, const std::string &documento) {
  // The index is reset only when it differs, compared case-insensitively.
  if (!SameText(cdsContaRecebida->IndexFieldNames(), "NumeroDctoCR;CodigoEscrit"))
    cdsContaRecebida->SetIndexFieldNames("NumeroDctoCR;CodigoEscrit");
  // With FQuebra 1 a document's receipts also match its office; otherwise the document alone
  // selects them.
  if (FQuebra == 1) {
    const std::vector<Variant> key{Variant(documento), Variant(escritorio)};
    cdsContaRecebida->SetRange(key, key);
  } else {
    const std::vector<Variant> key{Variant(documento)};
    cdsContaRecebida->SetRange(key, key);
  }
  SemRange semRange{cdsContaRecebida.get()};
  while (!cdsContaRecebida->Eof()) {
    LinhasRecebimento();
    cdsContaRecebida->Next();
  }
}

void TnTesORExtratoMovimento::LinhasRecebimento() {
  const TnMapperContaRecebida &rc = *FRecebimento;
  double valor = rc.ValorRctoCR->AsFloat();
  const double devolver = rc.ValorDevolver->AsFloat();
  // A refund counts only when dated no later than the end date, which comes from the invoice
  // emission for origin 4 and from the refund date otherwise. The refund is taken off the credited
  // value.
  if (devolver > 0) {
    const TDateTime dataDevolucao =
        rc.OrigemDado->AsInteger() == 4 ? rc.DataEmissaoNS->AsDateTime() : rc.DataDevValor->AsDateTime();
    if (dataDevolucao > 0 && dataDevolucao <= FDataFinal)
      valor = valor - RoundValor(devolver, 2);
  }
  const int cliente = rc.CodigoCliente->AsInteger();
  const TDateTime data = rc.DataRctoCR->AsDateTime();
  const std::string doc = rc.NumeroDctoCr->AsString();
  AddLinha(cliente, data, doc, "Recebimento ref. NF   " + rc.ObservRcto->AsString(), 0, valor, 1);

  // The fine, and the interest when present, are written as an equal debit and credit, so they
  // leave the balance unchanged. Zero amounts are dropped by AddLinha.
  const double multa = rc.MultaRctoCR->AsFloat();
  AddLinha(cliente, data, doc, "Recebimento ref. NF - Multa", multa, 0, 1);
  AddLinha(cliente, data, doc, "Recebimento ref. NF - Multa", 0, multa, 1);
  if (!rc.JuroRctoCR->IsNull()) {
    const double juro = rc.JuroRctoCR->AsFloat();
    AddLinha(cliente, data, doc, "Recebimento ref. NF - Juro", juro, 0, 1);
    AddLinha(cliente, data, doc, "Recebimento ref. NF - Juro", 0, juro, 1);
  }
  if (!rc.DescontoRctoCR->IsNull())
    AddLinha(cliente, data, doc, "Recebimento ref. NF - Desconto", 0, rc.DescontoRctoCR->AsFloat(), 1);
}

// Cash invoices are listed with their full values in a single pass over all invoices the filter
// keeps.
void TnTesORExtratoMovimento::LinhasNotasVista() {
  cdsNotaFiscal->SetFiltered(false);
  cdsNotaFiscal->SetFilter("(VistaPrazo = 1)");
  cdsNotaFiscal->SetFiltered(true);
  cdsNotaFiscal->First();
  if (!cdsNotaFiscal->Eof())
    LinhasNotaFiscal(1, "");
}

// Every client on the list that has no line gets one row with only its code and name. A client
// appearing twice on the list is added once, because insert reports it as already present.
void TnTesORExtratoMovimento::IncluirClientesSemMovimento() {
  // The clients without lines are added before the index is set: the rows
  // are then sorted once instead of moved for every client added.
  std::unordered_set<int> comLinhas;
  cdsDados->First();
  while (!cdsDados->Eof()) {
    comLinhas.insert(FDados->CodigoCliente->AsInteger());
    cdsDados->Next();
  }
  curClientes->First();
  while (!curClientes->Eof()) {
    const int cliente = FCliente->CodigoCliente->AsInteger();
    if (comLinhas.insert(cliente).second) {
      cdsDados->Append();
      FDados->CodigoCliente->SetAsInteger(cliente);
      FDados->RazaoSocialCliente->SetAsString(FCliente->RazaoSocialCliente->AsString());
      cdsDados->Post();
    }
    curClientes->Next();
  }
  cdsDados->SetIndexFieldNames("CODIGOCLIENTE;DATA");
}

// Scales each line with a share other than 1 and then corrects rounding per group. Example: a
// 100.00 item in three installments of 1/3 gives 33.33 three times, a sum of 99.99, so the last
// line becomes 33.34.
void TnTesORExtratoMovimento::AplicarParcelas() {
  // One group per invoice line and column: its scaled values across the
  // installments must add up to the line's whole value, so the rounding
  // residue goes onto the group's last value.
  struct Grupo {
    int posicao;
    TField *coluna;
    double base;
    double soma;
  };
  std::vector<Grupo> grupos;
  std::map<std::string, size_t> indice;

  // The first line of a group stores the unscaled value as the target and its scaled value as the
  // sum. Each later line adds its scaled value and becomes the group's last line.
  auto AcumularResiduo = [&](const std::string &chave, int posicao, TField *coluna, double antes, double novo) {
    auto it = indice.find(chave);
    if (it != indice.end()) {
      Grupo &g = grupos[it->second];
      g.posicao = posicao;
      g.coluna = coluna;
      g.soma += novo;
    } else {
      indice.emplace(chave, grupos.size());
      grupos.push_back({posicao, coluna, antes, novo});
    }
  };

  // The table has no index here: positions follow the order lines were added.
  std::vector<TBookmark> linhas;
  int posicao = 0;
  cdsDados->First();
  while (!cdsDados->Eof()) {
    linhas.push_back(cdsDados->GetBookmark());
    const double parcela = FDados->Parcela->AsFloat();
    // Only a scaled line needs its group.
    std::string grupo;
    bool temGrupo = false;
    for (TField *coluna : {FDados->ValorDebito, FDados->ValorCredito}) {
      const double valor = coluna->AsFloat();
      // Only positive values of a scaled line change, and debit and credit form separate groups.
      if (valor > 0 && parcela != 1) {
        if (!temGrupo) {
          grupo = posicao < static_cast<int>(FGrupoLinhas.size())
                      ? FGrupoLinhas[static_cast<size_t>(posicao)].toString()
                      : "";
          if (grupo.empty()) {
            const std::string documento = FDados->NumeroDcto->AsString();
            const int traco = Pos("-", documento);
            // Without a recorded group, the text is the document up to and including its "-" plus
            // the history. Example: "123-2" gives "123-" followed by the history.
            grupo = (traco > 0 ? Copy(documento, 1, traco) : "") + FDados->Historico->AsString();
          }
          temGrupo = true;
        }
        const double novo = RoundValor(valor * parcela, 2);
        cdsDados->Edit();
        coluna->SetAsFloat(novo);
        cdsDados->Post();
        AcumularResiduo(grupo + "|" + coluna->FieldName(), posicao, coluna, valor, novo);
      }
    }
    cdsDados->Next();
    ++posicao;
  }

  // The group's last line takes the difference between the whole value and the sum of the scaled
  // values.
  for (const Grupo &g : grupos) {
    cdsDados->GotoBookmark(linhas[static_cast<size_t>(g.posicao)]);
    cdsDados->Edit();
    g.coluna->SetAsFloat(g.coluna->AsFloat() + g.base - g.soma);
    cdsDados->Post();
  }
}

} // namespace nrw
