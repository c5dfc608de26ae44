#include "providers/TnTesDPGerarNotaFiscal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "data/Inclusion.h"
#include "data/Record.h"
#include "data/TextOrder.h"
#include "providers/ComponentesProvedor.h"
#include "providers/RelatorioProcesso.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kNome = "TnTesDPGerarNotaFiscal";

// The invoices and their items, columns in the order written below.
const TnComponentesProvedor &Tabela() {
  static const TnComponentesProvedor tabela(kNome, {{"cdsServicoNota",
                                                     {{"CodigoEscrit", ftInteger},
                                                      {"SerieNS", ftString},
                                                      {"NumeroNS", ftInteger},
                                                      {"CodigoCliente", ftInteger},
                                                      {"RazaoSocialCliente", ftString},
                                                      {"PeriodoNota", ftString},
                                                      {"DataEmissaoNS", ftDateTime},
                                                      {"DataBaseNS", ftDateTime},
                                                      {"ValorLiquido", ftFloat},
                                                      {"ValorBruto", ftFloat},
                                                      {"ValorIRRF", ftFloat},
                                                      {"ValorINSS", ftFloat},
                                                      {"ValorISS", ftFloat},
                                                      {"ValorISSRetido", ftFloat},
                                                      {"ValorPIS", ftFloat},
                                                      {"ValorCOFINS", ftFloat},
                                                      {"ValorCSLL", ftFloat},
                                                      {"DataVcto", ftDateTime},
                                                      {"CodigoCaixaConta", ftInteger}}},
                                                    {"cdsServicoNotaItem",
                                                     {{"CodigoEscrit", ftInteger},
                                                      {"SerieNS", ftString},
                                                      {"NumeroNS", ftInteger},
                                                      {"CodigoServicoEscrit", ftInteger},
                                                      {"DescrServicoEscrit", ftString},
                                                      {"QtdadeServNotaItem", ftFloat},
                                                      {"ValorTotalServNotaItem", ftFloat},
                                                      {"ObsServNotaItem", ftString}}}});
  return tabela;
}

// --- what one run computes ---

// A currency's quote in force at the base date: its latest COTACAO row up to
// that date. Usable only when it holds a value above 0.
struct Cotacao {
  int moeda = 0;
  bool cadastrada = false; // in MOEDA
  std::string nome;
  bool temLinha = false; // a row dated up to the base date
  TDateTime data = 0;    // of that row
  Variant valor;         // Null: an empty quote
  bool Usavel() const { return !valor.isNull() && valor.toDouble() > 0; }
  // Why it is not usable, as the item shows it; with `codigo` the
  // currency's code too.
  std::string Falta(TDateTime dataBase, bool codigo) const {
    const std::string numero = "moeda " + IntToStr(moeda);
    if (!cadastrada)
      return numero + " não cadastrada";
    const std::string moedaTexto = nome.empty() ? numero : codigo ? nome + " (" + numero + ")" : nome;
    if (!temLinha)
      return moedaTexto + " até " + DateToStr(dataBase);
    const std::string em = moedaTexto + " em " + DateToStr(data);
    if (valor.isNull())
      return em + " está vazia";
    return em + (valor.toDouble() == 0 ? " é zero" : " é negativa");
  }
};

struct Item {
  int servico = 0;
  Variant descricao; // text, shared by the items of one service
  Variant tipo;      // Null: a service SERVICOESCRIT lacks
  double valor = 0;
  double quantidade = 1; // a variable service's as recorded (hours, say); a fixed service is one
  bool fixo = false;
  TDateTime data = 0;                  // of a variable service
  const Cotacao *semCotacao = nullptr; // a quote not usable: valued 0
};

// A contract, and its invoice once it has items. Kept small: a run holds
// every contract of the offices.
struct Nota {
  int escrit = 0, cliente = 0;
  int diaVcto = 0; // the contract's due day, 0 for none
  bool retemIRRF = false;
  Variant razaoSocial; // text, shared with the invoice's row
  Variant conta;       // the contract's cash account
  std::vector<Item> itens;
};

// What an invoice's items come to.
struct Valores {
  double bruto = 0, liquido = 0, irrf = 0, iss = 0, pis = 0, cofins = 0, csll = 0;
  TDateTime vcto = 0;
};

// The parameters of one run, converted before any query runs.
struct Entrada {
  TDateTime dataBase = 0, emissao = 0, dataInicial = 0, dataFinal = 0, dataVcto = 0;
  bool temInicial = false, temFinal = false;
  bool fixos = false, variaveis = false, honorario = false;
  int hbServico = 0;
  double porcentagem = 0;
  int numeroInicial = 1;
  std::string serie, periodo;
  bool aVista = false, desconsidVcto = false, porNome = false, itensPorDescricao = false;
  Variant contaAVista;
  std::string condEscrit, condCliente, condServicoFixo, condServicoVariavel;
  // The month after the issue, where a contract's due day falls.
  TDateTime mesSeguinte = 0;
  int anoSeguinte = 0, mesDoSeguinte = 0, diasDoSeguinte = 0;
};

// Names the parameter, whose value the report handed over from its own of
// the same name: whoever set it is told which one to mend.
[[noreturn]] void Invalido(const char *nome, const std::string &texto, const char *esperado) {
  throw EParamConvertError(nome, std::string(kNome) + ": " + nome + " '" + texto + "' não é " + esperado);
}

class Leitor {
public:
  explicit Leitor(const TnpqPowerParam &params) : params_(params) {}

  std::string Texto(const char *nome) const { return params_.GetValues(nome); }
  bool Ligado(const char *nome) const { return Texto(nome) == "1"; }

  // Blank: false, `data` untouched.
  bool Data(const char *nome, TDateTime &data) const {
    const std::string t = Trim(Texto(nome));
    if (t.empty())
      return false;
    if (!TryStrToDate(t, data))
      Invalido(nome, t, "uma data (dd/mm/aaaa)");
    return true;
  }
  TDateTime DataExigida(const char *nome) const {
    TDateTime d = 0;
    if (!Data(nome, d))
      Invalido(nome, "", "uma data (dd/mm/aaaa)");
    return d;
  }
  int Inteiro(const char *nome, int padrao) const {
    const std::string t = Trim(Texto(nome));
    int32_t v = padrao;
    if (!t.empty() && !TryStrToInt(t, v))
      Invalido(nome, t, "um número inteiro");
    return v;
  }
  int InteiroExigido(const char *nome) const {
    const std::string t = Trim(Texto(nome));
    int32_t v = 0;
    if (!TryStrToInt(t, v))
      Invalido(nome, t, "um número inteiro");
    return v;
  }
  double NumeroExigido(const char *nome) const {
    const std::string t = Trim(Texto(nome));
    double v = 0;
    if (!TryStrToFloat(t, v))
      Invalido(nome, t, "um número");
    return v;
  }
  // " and <condition>" on `coluna`, "" for a blank list; EConvertError for a
  // text that is no inclusion list.
  std::string Lista(const char *nome, const std::string &coluna) const {
    return FilterInterval(coluna, Texto(nome), tiCodigo, true, 0);
  }

private:
  const TnpqPowerParam &params_;
};

Entrada LerEntrada(const TnpqPowerParam &params) {
  const Leitor p(params);
  Entrada e;
  e.condEscrit = p.Lista("pCodigoEscrit", "SC.CODIGOESCRIT");
  e.condCliente = p.Lista("pCliente", "SC.CODIGOCLIENTE");
  e.condServicoFixo = p.Lista("pServico", "SF.CODIGOSERVICOESCRIT");
  e.condServicoVariavel = p.Lista("pServico", "SV.CODIGOSERVICOESCRIT");
  e.dataBase = p.DataExigida("pDataBase");
  e.emissao = e.dataBase;
  p.Data("pDataEmissao", e.emissao);
  e.fixos = p.Ligado("pGerarValorServicoFixo");
  e.variaveis = p.Ligado("pGerarValoresServicoVariavel");
  if (e.variaveis) {
    e.temInicial = p.Data("pDataInicial", e.dataInicial);
    e.temFinal = p.Data("pDataFinal", e.dataFinal);
  }
  e.honorario = p.Ligado("pHonorarioBalanco");
  if (e.honorario) {
    e.hbServico = p.InteiroExigido("pHBCodigoServicoEscrit");
    e.porcentagem = p.NumeroExigido("pPorcentagem");
  }
  e.numeroInicial = p.Inteiro("pNumeroInicialNota", 1);
  e.serie = p.Texto("pSerie");
  e.periodo = p.Texto("pPeriodoBase");
  e.aVista = p.Texto("pFormaPgto") == "1";
  e.desconsidVcto = p.Ligado("pDesconsidDataVcto");
  if (e.aVista) {
    const std::string conta = Trim(p.Texto("pCodigoCaixaConta"));
    e.contaAVista = conta.empty() ? Variant::Null() : Variant(p.Inteiro("pCodigoCaixaConta", 0));
  } else if (e.desconsidVcto) {
    e.dataVcto = p.DataExigida("pDataVcto");
  }
  e.mesSeguinte = IncMonth(e.emissao, 1);
  int dia = 0;
  DecodeDate(e.mesSeguinte, e.anoSeguinte, e.mesDoSeguinte, dia);
  e.diasDoSeguinte = DaysInAMonth(e.anoSeguinte, e.mesDoSeguinte);
  e.porNome = p.Texto("pOrdenacao") == "2";
  e.itensPorDescricao = p.Texto("pOrdenaServicoEscrit") == "2";
  return e;
}

// The contracts' conditions, shared by every statement (alias SC); the base
// date is bound as :pDataBase.
std::string CondicaoContratos(const Entrada &e) {
  return "(SC.DATABAIXACLIENTE is null or SC.DATABAIXACLIENTE > :pDataBase)" + e.condEscrit + e.condCliente;
}

int64_t Chave(int escrit, int cliente) { return (static_cast<int64_t>(escrit) << 32) | static_cast<uint32_t>(cliente); }

// The contracts by office and client: their place in the list, the first
// one of a key when it repeats. Hashed: every item row looks its contract
// up, in no order a search could follow.
class PorChave {
public:
  void Add(int64_t chave, size_t indice) {
    if (2 * (usados_ + 1) > slots_.size())
      Crescer();
    if (Slot &s = slots_[Posicao(chave)]; s.indice == kVazio) {
      s = {chave, indice};
      ++usados_;
    }
  }
  // nullptr when no contract has the key.
  const size_t *Find(int64_t chave) const {
    if (slots_.empty())
      return nullptr;
    const Slot &s = slots_[Posicao(chave)];
    return s.indice == kVazio ? nullptr : &s.indice;
  }

private:
  static constexpr size_t kVazio = SIZE_MAX;
  struct Slot {
    int64_t chave = 0;
    size_t indice = kVazio;
  };
  // The key's slot, or the empty one where it would go.
  size_t Posicao(int64_t chave) const {
    const size_t mask = slots_.size() - 1;
    size_t at = static_cast<size_t>((static_cast<uint64_t>(chave) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[at].indice != kVazio && slots_[at].chave != chave)
      at = (at + 1) & mask;
    return at;
  }
  void Crescer() {
    std::vector<Slot> antigos(std::max<size_t>(64, slots_.size() * 2));
    antigos.swap(slots_);
    for (const Slot &s : antigos)
      if (s.indice != kVazio)
        slots_[Posicao(s.chave)] = s;
  }
  std::vector<Slot> slots_; // a power of two long, at most half full
  size_t usados_ = 0;
};

std::vector<Nota> LerContratos(const Entrada &e, PorChave &porChave) {
  std::vector<Nota> notas;
  LerSQL("select SC.CODIGOESCRIT, SC.CODIGOCLIENTE, C.RAZAOSOCIALCLIENTE, C.IRRF, SC.CODIGOCAIXACONTA,"
         " SC.DIAVCTO from SERVICOCONTRATO SC left join CLIENTE C on C.CODIGOCLIENTE = SC.CODIGOCLIENTE"
         " where " +
             CondicaoContratos(e),
         Variant::FromDate(e.dataBase), [&](const TnQueryRow &r) {
           Nota n;
           n.escrit = r.AsInteger(0);
           n.cliente = r.AsInteger(1);
           n.razaoSocial = Variant::FromText(r.Text(2));
           n.retemIRRF = r.AsInteger(3) == 1;
           n.conta = r.Value(4);
           n.diaVcto = r.AsInteger(5);
           porChave.Add(Chave(n.escrit, n.cliente), notas.size());
           notas.push_back(std::move(n));
         });
  return notas;
}

// The quote in force at the base date of every currency.
using Cotacoes = std::map<int, Cotacao>;
Cotacoes LerCotacoes(const Entrada &e) {
  Cotacoes cotacoes;
  LerSQL("select M.CODIGOMOEDA, M.NOMEMOEDA, C.DATACOTACAO, C.VALORCOTACAO from MOEDA M"
         " left join COTACAO C on C.CODIGOMOEDA = M.CODIGOMOEDA and C.DATACOTACAO = (select max(X.DATACOTACAO)"
         " from COTACAO X where X.CODIGOMOEDA = M.CODIGOMOEDA and X.DATACOTACAO <= :pDataBase)",
         Variant::FromDate(e.dataBase), [&](const TnQueryRow &r) {
           Cotacao &c = cotacoes[r.AsInteger(0)];
           c.moeda = r.AsInteger(0);
           c.cadastrada = true;
           c.nome = Trim(r.AsString(1));
           c.temLinha = !r.IsNull(2);
           c.data = r.AsDateTime(2);
           c.valor = r.Value(3);
         });
  return cotacoes;
}

// An item whose value is in another currency: its invoice and place there.
struct EmMoeda {
  size_t nota, item;
  int moeda;
};

// Columns 0-5 of both item statements: office, client, service, description,
// type, value; 6 the currency of a fixed service, the date of a variable one;
// 7 a variable one's quantity (none: one).
void LerItens(const std::string &sql, const Variant &valores, std::vector<Nota> &notas, const PorChave &porChave,
              bool fixo, std::vector<EmMoeda> *emMoeda) {
  // The items of one service share their description's text.
  std::unordered_map<int, Variant> descricoes;
  LerSQL(sql, valores, [&](const TnQueryRow &r) {
    const size_t *nota = porChave.Find(Chave(r.AsInteger(0), r.AsInteger(1)));
    if (!nota)
      return;
    Item item;
    item.servico = r.AsInteger(2);
    Variant &descricao = descricoes[item.servico];
    if (const std::string_view texto = r.Text(3); descricao.isEmpty() || descricao.textView() != texto)
      descricao = Variant::FromText(texto);
    item.descricao = descricao;
    item.tipo = r.Value(4);
    item.valor = r.AsFloat(5);
    item.fixo = fixo;
    auto &itens = notas[*nota].itens;
    if (itens.empty())
      itens.reserve(4); // a contract has a few items: room for them at once
    int moeda = 0;
    if (fixo)
      moeda = r.AsInteger(6);
    else {
      item.data = r.AsDateTime(6);
      if (!r.IsNull(7))
        item.quantidade = r.AsFloat(7);
    }
    if (moeda != 0)
      emMoeda->push_back({*nota, itens.size(), moeda}); // rounded once converted
    else
      item.valor = RoundValor(item.valor, 2);
    itens.push_back(std::move(item));
  });
}

// A value in another currency at the quote in force; without a usable quote
// the item is valued 0 and keeps the quote that failed, so that the run
// names it (Executar).
void LerServicosFixos(const Entrada &e, std::vector<Nota> &notas, const PorChave &porChave, Cotacoes &cotacoes) {
  const TDateTime inicioMes = StartOfTheMonth(e.dataBase);
  std::vector<EmMoeda> emMoeda;
  LerItens("select SF.CODIGOESCRIT, SF.CODIGOCLIENTE, SF.CODIGOSERVICOESCRIT, SE.DESCRSERVICOESCRIT, SE.TIPOSERVICO,"
           " SF.VALORSERVICOFIXO, coalesce(SF.CODIGOMOEDA, 0) from SERVICOFIXO SF"
           " join SERVICOCONTRATO SC on SC.CODIGOESCRIT = SF.CODIGOESCRIT and SC.CODIGOCLIENTE = SF.CODIGOCLIENTE"
           " left join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = SF.CODIGOSERVICOESCRIT where " +
               CondicaoContratos(e) + e.condServicoFixo +
               " and SF.COMPETINICIALVALID < :pProximoMes"
               " and (SF.COMPETFINALVALID is null or SF.COMPETFINALVALID >= :pInicioMes)",
           VarArrayOf({Variant::FromDate(e.dataBase), Variant::FromDate(IncMonth(inicioMes, 1)),
                       Variant::FromDate(inicioMes)}),
           notas, porChave, true, &emMoeda);
  if (emMoeda.empty())
    return;
  cotacoes = LerCotacoes(e);
  for (const EmMoeda &m : emMoeda) {
    Item &item = notas[m.nota].itens[m.item];
    Cotacao &c = cotacoes[m.moeda];
    c.moeda = m.moeda; // a currency MOEDA lacks stays without a name
    if (c.Usavel()) {
      item.valor = RoundValor(item.valor * c.valor.toDouble(), 2);
    } else {
      item.valor = 0;
      item.semCotacao = &c;
    }
  }
}

void LerServicosVariaveis(const Entrada &e, std::vector<Nota> &notas, const PorChave &porChave) {
  std::string sql =
      "select SV.CODIGOESCRIT, SV.CODIGOCLIENTE, SV.CODIGOSERVICOESCRIT, SE.DESCRSERVICOESCRIT,"
      " SE.TIPOSERVICO, SV.VALORTOTALSERVVAR, SV.DATASERVVAR, SV.QTDADESERVVAR from SERVICOVARIAVEL SV"
      " join SERVICOCONTRATO SC on SC.CODIGOESCRIT = SV.CODIGOESCRIT and SC.CODIGOCLIENTE = SV.CODIGOCLIENTE"
      " left join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = SV.CODIGOSERVICOESCRIT where " +
      CondicaoContratos(e) + e.condServicoVariavel + " and SV.SERIENS is null";
  std::vector<Variant> valores = {Variant::FromDate(e.dataBase)};
  if (e.temInicial) {
    sql += " and SV.DATASERVVAR >= :pDataInicial";
    valores.push_back(Variant::FromDate(e.dataInicial));
  }
  if (e.temFinal) {
    sql += " and SV.DATASERVVAR <= :pDataFinal";
    valores.push_back(Variant::FromDate(e.dataFinal));
  }
  LerItens(sql, Variant::Array(std::move(valores)), notas, porChave, false, nullptr);
}

void AcrescentarHonorarioBalanco(const Entrada &e, std::vector<Nota> &notas) {
  auto ds =
      ExecutarSQL("select DESCRSERVICOESCRIT, TIPOSERVICO from SERVICOESCRIT where CODIGOSERVICOESCRIT = :pServico",
                  Variant(e.hbServico));
  Item modelo;
  modelo.servico = e.hbServico;
  modelo.descricao = Variant(ds->IsEmpty() ? std::string() : ds->Fields(0)->AsString());
  modelo.tipo = ds->IsEmpty() ? Variant::Null() : ds->Fields(1)->Value();
  for (Nota &n : notas) {
    double fixos = 0;
    bool tem = false;
    for (const Item &i : n.itens)
      if (i.fixo && !i.tipo.isNull() && i.tipo.toInt() == 1) {
        fixos += i.valor;
        tem = true;
      }
    if (!tem)
      continue;
    Item hb = modelo;
    hb.valor = RoundValor(fixos * e.porcentagem / 100, 2);
    n.itens.push_back(std::move(hb));
  }
}

void OrdenarItens(Nota &n, bool porDescricao) {
  auto antes = [porDescricao](const Item &a, const Item &b) {
    if (porDescricao && a.descricao.textView() != b.descricao.textView())
      return TextLess(a.descricao.textView(), b.descricao.textView());
    if (a.servico != b.servico)
      return a.servico < b.servico;
    if (a.fixo != b.fixo)
      return a.fixo;
    return a.data < b.data;
  };
  auto &itens = n.itens;
  if (itens.size() > 16) {
    std::stable_sort(itens.begin(), itens.end(), antes);
    return;
  }
  // An invoice has a few items: sorted in place, equal ones kept in order.
  for (size_t i = 1; i < itens.size(); ++i)
    for (size_t j = i; j > 0 && antes(itens[j], itens[j - 1]); --j)
      std::swap(itens[j], itens[j - 1]);
}

// `base` times a rate in hundredths of a per cent, rounded half up to cents
// in whole cents, so that 950.00 at 0.65% is 6.18.
double Aliquota(double base, int64_t centesimos) {
  const int64_t cents = static_cast<int64_t>(std::llround(base * 100));
  return static_cast<double>((cents * centesimos + 5000) / 10000) / 100;
}

Valores Calcular(const Nota &n, const Entrada &e) {
  Valores v;
  double faturado = 0, reembolso = 0, deducoes = 0;
  for (const Item &i : n.itens) {
    if (i.tipo.isNull())
      continue;
    const int tipo = i.tipo.toInt();
    if (tipo == 1)
      faturado += i.valor;
    else if (tipo == 2)
      reembolso += i.valor;
    else if (tipo < 0)
      deducoes += i.valor;
  }
  v.bruto = RoundValor(faturado + reembolso, 2);
  deducoes = RoundValor(deducoes, 2);
  const double base = std::max(RoundValor(faturado - deducoes, 2), 0.0);
  v.iss = Aliquota(base, 200);
  if (n.retemIRRF) {
    v.irrf = Aliquota(base, 150);
    if (v.irrf < 10)
      v.irrf = 0;
    v.pis = Aliquota(base, 65);
    v.cofins = Aliquota(base, 300);
    v.csll = Aliquota(base, 100);
    if (RoundValor(v.pis + v.cofins + v.csll, 2) < 10)
      v.pis = v.cofins = v.csll = 0;
  }
  v.liquido = RoundValor(v.bruto - deducoes - v.irrf - v.pis - v.cofins - v.csll, 2);

  if (e.aVista) {
    v.vcto = e.emissao;
  } else if (e.desconsidVcto) {
    v.vcto = e.dataVcto;
  } else if (n.diaVcto < 1) {
    v.vcto = e.mesSeguinte;
  } else {
    v.vcto = EncodeDate(e.anoSeguinte, e.mesDoSeguinte, std::min(n.diaVcto, e.diasDoSeguinte));
  }
  return v;
}

// A result's rows, written in one step once all are made; each value
// converted as its field's SetValue would.
class Linhas {
public:
  explicit Linhas(TnClientDataSet &ds) : ds_(ds) {
    for (int i = 0; i < ds.FieldCount(); ++i)
      campos_.push_back(ds.Fields(i));
  }
  template <class... Valores> void Add(Valores &&...valores) {
    if (sizeof...(Valores) != campos_.size())
      throw ERangeError(std::string(kNome) + ": uma linha com outro número de colunas que a tabela");
    size_t i = 0;
    std::array<Variant, sizeof...(Valores)> cells = {Campo(i++, Variant(std::forward<Valores>(valores)))...};
    batch_.Add(cells);
  }
  void Gravar() { ds_.ReplaceRows(std::move(batch_)); }

private:
  Variant Campo(size_t i, Variant &&valor) const { return campos_[i]->Converted(std::move(valor)); }
  TnClientDataSet &ds_;
  std::vector<const TField *> campos_; // looked up once: every cell passes here
  detail::RecordBatch batch_;
};

} // namespace

const std::vector<std::string> &TnTesDPGerarNotaFiscal::Componentes() { return Tabela().Nomes(); }

const std::vector<TFieldDef> &TnTesDPGerarNotaFiscal::Campos(const std::string &componente) {
  return Tabela().Campos(componente);
}

const std::vector<std::string> &TnTesDPGerarNotaFiscal::Parametros() {
  static const std::vector<std::string> nomes = {"pDataInicial",
                                                 "pDataFinal",
                                                 "pGerarValorServicoFixo",
                                                 "pGerarValoresServicoVariavel",
                                                 "pHonorarioBalanco",
                                                 "pCliente",
                                                 "pServico",
                                                 "pCodigoEscrit",
                                                 "pDataBase",
                                                 "pPeriodoBase",
                                                 "pDataEmissao",
                                                 "pSerie",
                                                 "pNumeroInicialNota",
                                                 "pFormaPgto",
                                                 "pCodigoCaixaConta",
                                                 "pCodigoCaixaPlano",
                                                 "pObservacao",
                                                 "pOrdenacao",
                                                 "pRelatorioProcesso",
                                                 "pHBCodigoServicoEscrit",
                                                 "pPorcentagem",
                                                 "pObservacaoCaixa",
                                                 "pDesconsidDataVcto",
                                                 "pDataVcto",
                                                 "pOrdenaServicoEscrit"};
  return nomes;
}

TnTesDPGerarNotaFiscal::TnTesDPGerarNotaFiscal() {
  for (const std::string &p : Parametros())
    Params()->Add(p);
  notas_ = CriarComponente(*this, Componentes()[0], Campos(Componentes()[0]));
  itens_ = CriarComponente(*this, Componentes()[1], Campos(Componentes()[1]));
}

TnTesDPGerarNotaFiscal::~TnTesDPGerarNotaFiscal() = default;

void TnTesDPGerarNotaFiscal::Executar() {
  const Entrada e = LerEntrada(*Params());

  PorChave porChave;
  std::vector<Nota> contratos = LerContratos(e, porChave);
  Cotacoes cotacoes;
  if (!contratos.empty()) {
    if (e.fixos)
      LerServicosFixos(e, contratos, porChave, cotacoes);
    if (e.variaveis)
      LerServicosVariaveis(e, contratos, porChave);
    if (e.honorario)
      AcrescentarHonorarioBalanco(e, contratos);
  }

  std::vector<Nota *> notas;
  for (Nota &n : contratos)
    if (!n.itens.empty())
      notas.push_back(&n);
  std::stable_sort(notas.begin(), notas.end(), [&e](const Nota *a, const Nota *b) {
    if (e.porNome && a->razaoSocial.textView() != b->razaoSocial.textView())
      return TextLess(a->razaoSocial.textView(), b->razaoSocial.textView());
    if (a->cliente != b->cliente)
      return a->cliente < b->cliente;
    return a->escrit < b->escrit;
  });

  Linhas linhasNotas(*notas_), linhasItens(*itens_);
  const Variant serie(e.serie), periodo(e.periodo), emissao = Variant::FromDate(e.emissao),
                                                    dataBase = Variant::FromDate(e.dataBase), zero(0.0);
  int numero = e.numeroInicial;
  for (Nota *nota : notas) {
    Nota &n = *nota;
    const int numeroNota = numero++;
    OrdenarItens(n, e.itensPorDescricao);
    const Valores v = Calcular(n, e);
    linhasNotas.Add(n.escrit, serie, numeroNota, n.cliente, n.razaoSocial, periodo, emissao, dataBase, v.liquido,
                    v.bruto, v.irrf, zero, v.iss, zero, v.pis, v.cofins, v.csll, Variant::FromDate(v.vcto),
                    e.aVista ? e.contaAVista : n.conta);
    for (const Item &i : n.itens) {
      Variant obs = Variant::Null();
      if (i.semCotacao) {
        obs = Variant("Sem cotação: " + i.semCotacao->Falta(e.dataBase, false));
        AvisarOuParar(*Params(),
                      "Sem cotação: " + i.semCotacao->Falta(e.dataBase, true) + ", para o serviço " +
                          IntToStr(i.servico) + " (" + i.descricao.toString() + ") do cliente " + IntToStr(n.cliente) +
                          " (" + n.razaoSocial.toString() + ") no escritório " + IntToStr(n.escrit),
                      "o item vai com valor 0,00, fora do total e dos impostos da nota");
      }
      linhasItens.Add(n.escrit, serie, numeroNota, i.servico, i.descricao, i.quantidade, i.valor, std::move(obs));
    }
  }
  linhasNotas.Gravar();
  linhasItens.Gravar();
  itens_->First();
  notas_->First();
}

NRW_REGISTER_MODULE(TnTesDPGerarNotaFiscal)

} // namespace nrw
