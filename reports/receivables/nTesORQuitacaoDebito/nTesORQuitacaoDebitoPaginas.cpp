// The walk: one declaration per office and client, each starting a page and
// numbered from 1, one line per row and its closing; the page table that
// carries each declaration's page count from the first pass to the second.
#include "nTesORQuitacaoDebito.h"

#include <optional>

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
  // Whatever its code: an office coded 0 is an office like any other.
  std::optional<int> escritorioPulado;
  for (FCdsDebito->First(); !FCdsDebito->Eof(); FCdsDebito->Next()) {
    const int escritorio = d.CodigoEscrit->AsInteger();
    if (d.NomeEstab->AsString().empty() || escritorio == escritorioPulado) {
      if (escritorio != escritorioPulado && !FSegundaPass)
        AvisarEscritorioSemEstab(escritorio);
      escritorioPulado = escritorio;
      continue;
    }
    const int cliente = d.CodigoCliente->AsInteger();
    const bool nova =
        AOldCodigoClienteEscritorio.empty() || escritorio != AOldCodigoEscrit || cliente != AOldCodigoCliente;
    // The declaration before closes, and its page ends, while its own
    // office, pages and names are still set.
    if (nova && !AOldCodigoClienteEscritorio.empty())
      FecharDeclaracao();
    if (nova)
      IniciarDeclaracao(imprimiuAntes);
    if (FSegundaPass)
      RepParam("pPagTotal", PaginasDaDeclaracao());
    RepParam("pNomeEscritorio", d.NomeEscrit->AsString());
    imprimiuAntes = true;
    ImprimirLinha();
    AOldCodigoEscrit = escritorio;
    AOldCodigoCliente = cliente;
    AOldCodigoClienteEscritorio = IntToStr(escritorio) + ";" + IntToStr(cliente);
  }
  if (!AOldCodigoClienteEscritorio.empty()) {
    FecharDeclaracao();
    AOldCodigoClienteEscritorio.clear();
  }
}

void TnTesORQuitacaoDebito::AvisarEscritorioSemEstab(int escritorio) {
  Report->MsgConfigurar({"Mensagem"});
  Report->MsgMensagem(tmAviso, " Escritório " + IntToStr(escritorio) + " - " + FDebitoQuit->NomeEscrit->AsString() +
                                   " não possui Informado o Código da Empresa e da Filial");
  FCodEscritorioMensagem = escritorio;
}

// The closing of the declaration being printed: where and when the office
// signs it, under its lines; then its pages are recorded.
void TnTesORQuitacaoDebito::FecharDeclaracao() {
  const std::optional<std::string> municipio = FMunicipio.Municipio(AOldCodigoEscrit);
  const std::string data = FormatDateTime("d \"de\" mmmm \"de\" yyyy", Report->PrintDate());
  RepParam("pLocalData", municipio && !municipio->empty() ? *municipio + ", " + data : data);
  RepPrintSection(11);
  AQtdePagina = Report->GetPageNo();
  AdicionarPagina();
}

// Opens the row's declaration on a page of its own numbered 1. The page
// before ends at once, so that its footer shows its own declaration's pages.
void TnTesORQuitacaoDebito::IniciarDeclaracao(bool imprimiuAntes) {
  const TnMapperDebito &d = *FDebitoQuit;
  if (imprimiuAntes)
    Report->RepEndOfPage(true);
  Report->SetPageNo(0);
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
  // A title not settled, whatever was received on it, shows as open.
  RepParam("pEmAberto", d.StatusCR->AsInteger() == 3 ? "0" : "1");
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
