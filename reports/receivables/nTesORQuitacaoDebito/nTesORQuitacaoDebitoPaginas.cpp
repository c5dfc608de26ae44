// The walk: one declaration per office and client, each starting a page and
// numbered from 1, one line per row; the page table that carries each
// declaration's page count from the first pass to the second.
#include "nTesORQuitacaoDebito.h"

#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/DescricaoTipoInscricao.h"

namespace nrw {

namespace {

// CPF, CNPJ or CNO; anything that is no known type reads as a company's CNPJ.
std::string TipoInscricao(const TField *tipo) {
  const std::string texto = DescricaoTipoInscricao(tipo->AsInteger());
  return texto.empty() ? "CNPJ" : texto;
}

} // namespace

void TnTesORQuitacaoDebito::ImprimirDeclaracoes() {
  const TnMapperDebito &d = *FDebitoQuit;
  bool imprimiuAntes = false;
  int escritorioPulado = 0;
  for (FCdsDebito->First(); !FCdsDebito->Eof(); FCdsDebito->Next()) {
    const int escritorio = d.CodigoEscrit->AsInteger();
    if (d.NomeEstab->AsString().empty() || escritorio == escritorioPulado) {
      if (escritorio != escritorioPulado && !FSegundaPass)
        AvisarEscritorioSemEstab(escritorio);
      escritorioPulado = escritorio;
      continue;
    }
    const int cliente = d.CodigoCliente->AsInteger();
    if (FSegundaPass)
      RepParam("pPagTotal", PaginasDaDeclaracao());
    RepParam("pNomeEscritorio", d.NomeEscrit->AsString());
    if (AOldCodigoClienteEscritorio.empty() || escritorio != AOldCodigoEscrit || cliente != AOldCodigoCliente)
      IniciarDeclaracao(imprimiuAntes);
    imprimiuAntes = true;
    ImprimirLinha();
    AOldCodigoEscrit = escritorio;
    AOldCodigoCliente = cliente;
    AOldCodigoClienteEscritorio = IntToStr(escritorio) + ";" + IntToStr(cliente);
  }
  if (!AOldCodigoClienteEscritorio.empty()) {
    AQtdePagina = Report->GetPageNo();
    AdicionarPagina();
    AOldCodigoClienteEscritorio.clear();
  }
}

void TnTesORQuitacaoDebito::AvisarEscritorioSemEstab(int escritorio) {
  Report->MsgConfigurar({"Mensagem"});
  Report->MsgMensagem(tmAviso, " Escritório " + IntToStr(escritorio) + " - " + FDebitoQuit->NomeEscrit->AsString() +
                                   " não possui Informado o Código da Empresa e da Filial");
  FCodEscritorioMensagem = escritorio;
}

// Closes the declaration being printed, if any, and opens the row's one on a
// page of its own numbered 1.
void TnTesORQuitacaoDebito::IniciarDeclaracao(bool imprimiuAntes) {
  const TnMapperDebito &d = *FDebitoQuit;
  AQtdePagina = Report->GetPageNo();
  if (!AOldCodigoClienteEscritorio.empty())
    AdicionarPagina();
  Report->SetPageNo(0);
  if (imprimiuAntes)
    Report->SetCSLIsPageEnd(true);
  RepParam("pNomeEstabe", d.NomeEstab->AsString());
  RepParam("pTipoInscrEstabe", TipoInscricao(d.TipoInscEstab));
  RepParam("pInscrEstab", d.InscEstab->AsString());
  RepParam("pRazaoCliente", d.NomeCli->AsString());
  RepParam("pTipoInscrClient", TipoInscricao(d.TipoInscCli));
  RepParam("pInscrFederalClient", d.InscCli->AsString());
  RepParam("pAnoCab", IntToStr(YearOf(StrToDateTime(RepParam("pAno")))));
}

void TnTesORQuitacaoDebito::ImprimirLinha() {
  const TnMapperDebito &d = *FDebitoQuit;
  RepParam("pDocumento", d.NumeroDctoCR->AsString());
  RepParam("pCompetencia", FormatDateTime("dd/mm/yyyy", d.DataEmissaoCR->AsDateTime()));
  RepParam("pVlrDocumento", FormatFloat("#,##0.00", d.ValorCr->AsFloat()));
  RepParam("pDataVcto", FormatDateTime("dd/mm/yyyy", d.DataVctoCr->AsDateTime()));
  RepParam("pValorPgto", FormatFloat("#,##0.00", d.ValorRcto->AsFloat()));
  RepParam("pNfse", d.NfseNumero->AsString());
  RepParam("pDataPgto", d.DataRctoCr->AsString());
  RepPrintSection(10);
}

void TnTesORQuitacaoDebito::AdicionarPagina() {
  if (!FPagina || !FCdsPaginas)
    return;
  int escritorio = AOldCodigoEscrit;
  int cliente = AOldCodigoCliente;
  if (AOldCodigoClienteEscritorio.empty()) {
    if (!FDebitoQuit)
      return;
    escritorio = FDebitoQuit->CodigoEscrit->AsInteger();
    cliente = FDebitoQuit->CodigoCliente->AsInteger();
  }
  if (FCdsPaginas->FindKey({Variant(escritorio), Variant(cliente)})) {
    FCdsPaginas->Edit();
    FCdsPaginas->FieldByName("TOTALPAGINAS")->SetAsInteger(AQtdePagina);
  } else {
    FCdsPaginas->Append();
    FCdsPaginas->FieldByName("CODIGOESCRITORIO")->SetAsInteger(escritorio);
    FCdsPaginas->FieldByName("CODIGOCLIENTE")->SetAsInteger(cliente);
    FCdsPaginas->FieldByName("TOTALPAGINAS")->SetAsInteger(AQtdePagina == 0 ? 1 : AQtdePagina);
  }
  FCdsPaginas->Post();
}

// Second pass: a run of one declaration takes the run's page count; otherwise
// the count recorded for the row's office and client.
int TnTesORQuitacaoDebito::PaginasDaDeclaracao() {
  if (FCdsPaginas->RecordCount() == 1)
    return Report->PageCount();
  const TnMapperDebito &d = *FDebitoQuit;
  if (FCdsPaginas->FindKey({Variant(d.CodigoEscrit->AsInteger()), Variant(d.CodigoCliente->AsInteger())}))
    return FCdsPaginas->FieldByName("TOTALPAGINAS")->AsInteger();
  return 1;
}

} // namespace nrw
