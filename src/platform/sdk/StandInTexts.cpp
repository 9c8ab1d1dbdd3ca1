#include "platform/sdk/StandInTexts.hpp"

#include <cstddef>
#include <utility>

#include "platform/sdk/Overlay.hpp"

namespace platform::sdk {
namespace {

// The number of columns. Languages() spells the same 21 in its return type, so a new language
// needs both numbers changed, a key in kKeys and a string in every row of the table.
constexpr std::size_t kLanguages = 21;
// The number of rows follows the enum through kCount, which therefore has to stay its last member.
// A new text needs its row at the same position in kTable as its enumerator has in StandInText,
// since the enumerator's value is the row index.
constexpr std::size_t kTexts = static_cast<std::size_t>(StandInText::kCount);

// The position of a key is its column: "Engleski" is 0, "Arapski" is 6, "Korejski" is 20. Column 0
// is also the fallback for unknown languages, so the first key has to keep a complete set of
// texts. The compiler refuses a row with too many strings, but one with too few compiles: its last
// columns are left empty, and a string skipped in the middle shifts the languages after it.
constexpr std::array<std::string_view, kLanguages> kKeys{
    "Engleski",    "Francuski",  "Spanski",      "Ruski",      "Portugalski", "Nemacki",  "Arapski",
    "Holandski",   "Turski",     "Danski",       "Italijanski", "Vijetnamski", "Malezijski", "Indonezanski",
    "Tajlandski",  "Srpski",     "Hrvatski",     "Poljski",    "Japanski",    "Kineski",  "Korejski"};

using Row = std::array<std::string_view, kLanguages>;

// One row per text, in the order of kKeys. Texts without spaces between their words (Japanese,
// Chinese, Korean sentences) carry their line break where a longer one needs it.
constexpr std::array<Row, kTexts> kTable{{
    // GameServices
    {"Game services", "Services de jeu", "Servicios de juego", "Игровые сервисы", "Serviços de jogos",
     "Spieldienste", "خدمات الألعاب", "Gameservices", "Oyun hizmetleri", "Spiltjenester", "Servizi di gioco",
     "Dịch vụ trò chơi", "Perkhidmatan permainan", "Layanan game", "บริการเกม", "Servisi za igre",
     "Usluge za igre", "Usługi gier", "ゲームサービス", "游戏服务", "게임 서비스"},
    // SignInInvitation
    {"Sign in to keep your achievements and scores on the leaderboard.",
     "Connectez-vous pour garder vos succès et vos scores dans le classement.",
     "Inicia sesión para guardar tus logros y tus puntuaciones en la clasificación.",
     "Войдите, чтобы сохранять достижения и результаты в таблице лидеров.",
     "Inicia sessão para guardar as tuas conquistas e pontuações na classificação.",
     "Melde dich an, um deine Erfolge und Punkte in der Bestenliste zu behalten.",
     "سجّل الدخول لتحتفظ بإنجازاتك ونتائجك في لوحة الصدارة.",
     "Meld je aan om je prestaties en scores op het scorebord te bewaren.",
     "Başarımlarını ve skorlarını liderlik tablosunda saklamak için oturum aç.",
     "Log ind for at gemme dine præstationer og point på ranglisten.",
     "Accedi per conservare i tuoi obiettivi e i tuoi punteggi nella classifica.",
     "Đăng nhập để lưu thành tích và điểm số của bạn trên bảng xếp hạng.",
     "Log masuk untuk menyimpan pencapaian dan skor anda di papan pendahulu.",
     "Masuk untuk menyimpan pencapaian dan skormu di papan peringkat.",
     "ลงชื่อเข้าใช้ เพื่อเก็บความสำเร็จและคะแนนของคุณ ไว้บนกระดานผู้นำ",
     "Prijavi se da sačuvaš dostignuća i rezultate na rang-listi.",
     "Prijavi se kako bi sačuvao postignuća i rezultate na ljestvici.",
     "Zaloguj się, aby zachować osiągnięcia i wyniki w rankingu.",
     "サインインすると、実績とスコアが\nリーダーボードに保存されます。", "登录即可在排行榜上\n保存你的成就和分数。",
     "로그인하면 업적과 점수가 순위표에 저장됩니다."},
    // SignIn
    {"Sign in", "Se connecter", "Iniciar sesión", "Войти", "Iniciar sessão", "Anmelden", "تسجيل الدخول",
     "Aanmelden", "Oturum aç", "Log ind", "Accedi", "Đăng nhập", "Log masuk", "Masuk", "ลงชื่อเข้าใช้",
     "Prijavi se", "Prijavi se", "Zaloguj się", "サインイン", "登录", "로그인"},
    // NotNow
    {"Not now", "Pas maintenant", "Ahora no", "Не сейчас", "Agora não", "Nicht jetzt", "ليس الآن", "Niet nu",
     "Şimdi değil", "Ikke nu", "Non ora", "Để sau", "Bukan sekarang", "Nanti saja", "ไว้ทีหลัง", "Ne sada",
     "Ne sada", "Nie teraz", "後で", "以后再说", "나중에"},
    // Leaderboard
    {"Leaderboard", "Classement", "Clasificación", "Таблица лидеров", "Classificação", "Bestenliste",
     "لوحة الصدارة", "Scorebord", "Liderlik tablosu", "Rangliste", "Classifica", "Bảng xếp hạng",
     "Papan pendahulu", "Papan peringkat", "กระดานผู้นำ", "Rang-lista", "Ljestvica", "Ranking",
     "リーダーボード", "排行榜", "순위표"},
    // Player
    {"Player", "Joueur", "Jugador", "Игрок", "Jogador", "Spieler", "اللاعب", "Speler", "Oyuncu", "Spiller",
     "Giocatore", "Người chơi", "Pemain", "Pemain", "ผู้เล่น", "Igrač", "Igrač", "Gracz", "プレイヤー", "玩家",
     "플레이어"},
    // Score
    {"Score", "Score", "Puntos", "Очки", "Pontos", "Punkte", "النتيجة", "Score", "Skor", "Point", "Punti",
     "Điểm", "Skor", "Skor", "คะแนน", "Poeni", "Bodovi", "Wynik", "スコア", "分数", "점수"},
    // NoScoresYet
    {"No scores yet", "Aucun score pour l'instant", "Aún no hay puntuaciones", "Пока нет результатов",
     "Ainda não há pontuações", "Noch keine Punkte", "لا توجد نتائج بعد", "Nog geen scores", "Henüz skor yok",
     "Ingen point endnu", "Ancora nessun punteggio", "Chưa có điểm số", "Belum ada skor", "Belum ada skor",
     "ยังไม่มีคะแนน", "Još nema rezultata", "Još nema rezultata", "Brak wyników", "まだスコアがありません",
     "暂无分数", "아직 점수가 없습니다"},
    // Achievements
    {"Achievements", "Succès", "Logros", "Достижения", "Conquistas", "Erfolge", "الإنجازات", "Prestaties",
     "Başarımlar", "Præstationer", "Obiettivi", "Thành tích", "Pencapaian", "Pencapaian", "ความสำเร็จ",
     "Dostignuća", "Postignuća", "Osiągnięcia", "実績", "成就", "업적"},
    // Locked
    {"Locked", "Verrouillé", "Bloqueado", "Закрыто", "Bloqueada", "Gesperrt", "مقفل", "Vergrendeld", "Kilitli",
     "Låst", "Bloccato", "Chưa mở", "Berkunci", "Terkunci", "ล็อกอยู่", "Zaključano", "Zaključano",
     "Zablokowane", "ロック中", "未解锁", "잠김"},
    // SignOut
    {"Sign out", "Se déconnecter", "Cerrar sesión", "Выйти", "Terminar sessão", "Abmelden", "تسجيل الخروج",
     "Afmelden", "Oturumu kapat", "Log ud", "Esci", "Đăng xuất", "Log keluar", "Keluar", "ออกจากระบบ",
     "Odjavi se", "Odjavi se", "Wyloguj się", "サインアウト", "退出登录", "로그아웃"},
    // AchievementUnlocked
    {"Achievement unlocked", "Succès débloqué", "Logro desbloqueado", "Достижение получено",
     "Conquista desbloqueada", "Erfolg freigeschaltet", "تم فتح إنجاز", "Prestatie ontgrendeld",
     "Başarım açıldı", "Præstation låst op", "Obiettivo sbloccato", "Đã mở khóa thành tích",
     "Pencapaian dibuka", "Pencapaian terbuka", "ปลดล็อกความสำเร็จแล้ว", "Dostignuće otključano",
     "Postignuće otključano", "Osiągnięcie odblokowane", "実績を解除しました", "成就已解锁", "업적 달성"},
    // Ad
    {"Ad", "Pub", "Anuncio", "Реклама", "Anúncio", "Anzeige", "إعلان", "Advertentie", "Reklam", "Annonce",
     "Annuncio", "Quảng cáo", "Iklan", "Iklan", "โฆษณา", "Reklama", "Oglas", "Reklama", "広告", "广告", "광고"},
    // CloseIn
    {"Close in {n}", "Fermer dans {n}", "Cerrar en {n}", "Закрыть через {n}", "Fechar em {n}",
     "Schließen in {n}", "إغلاق بعد {n}", "Sluiten over {n}", "Kapat: {n}", "Luk om {n}", "Chiudi tra {n}",
     "Đóng sau {n}", "Tutup dalam {n}", "Tutup dalam {n}", "ปิดได้ใน {n}", "Zatvori za {n}", "Zatvori za {n}",
     "Zamknij za {n}", "あと{n}秒で閉じる", "{n} 秒后关闭", "{n}초 후 닫기"},
    // World
    {"World {n}", "Monde {n}", "Mundo {n}", "Мир {n}", "Mundo {n}", "Welt {n}", "العالم {n}", "Wereld {n}",
     "Dünya {n}", "Verden {n}", "Mondo {n}", "Thế giới {n}", "Dunia {n}", "Dunia {n}", "โลก {n}", "Svet {n}",
     "Svijet {n}", "Świat {n}", "ワールド{n}", "世界 {n}", "월드 {n}"},
    // CanYouPassIt
    {"Can you pass it?", "Sauras-tu le passer ?", "¿Puedes superarlo?", "Сможешь пройти?", "Consegues passá-lo?",
     "Schaffst du es?", "هل تستطيع اجتيازه؟", "Haal jij het?", "Geçebilir misin?", "Kan du klare den?",
     "Riesci a superarlo?", "Bạn có vượt qua được không?", "Bolehkah anda melepasinya?",
     "Bisakah kamu melewatinya?", "คุณจะผ่านได้ไหม?", "Možeš li da ga pređeš?", "Možeš li ga prijeći?",
     "Dasz radę go przejść?", "クリアできるかな？", "你能通关吗？", "통과할 수 있을까요?"},
    // BeatYourBest
    {"Beat your best score!", "Bats ton meilleur score !", "¡Supera tu mejor puntuación!",
     "Побей свой рекорд!", "Bate o teu recorde!", "Knack deinen Rekord!", "حطّم أفضل نتيجة لك!",
     "Verbeter je record!", "Rekorunu kır!", "Slå din rekord!", "Batti il tuo record!", "Phá kỷ lục của bạn!",
     "Pecahkan rekod anda!", "Pecahkan rekormu!", "ทำลายสถิติของคุณ!", "Obori svoj rekord!",
     "Obori svoj rekord!", "Pobij swój rekord!", "自己ベストを更新しよう！", "刷新你的最高分！",
     "최고 점수를 깨 보세요!"},
    // PlayNow
    {"Play now!", "Jouer !", "¡Jugar ya!", "Играть!", "Jogar já!", "Jetzt spielen!", "العب الآن!",
     "Nu spelen!", "Hemen oyna!", "Spil nu!", "Gioca ora!", "Chơi ngay!", "Main sekarang!", "Main sekarang!",
     "เล่นเลย!", "Igraj sada!", "Igraj sada!", "Graj teraz!", "今すぐプレイ！", "立即开玩！", "지금 플레이!"},
    // Share
    {"Share", "Partager", "Compartir", "Поделиться", "Partilhar", "Teilen", "مشاركة", "Delen", "Paylaş", "Del",
     "Condividi", "Chia sẻ", "Kongsi", "Bagikan", "แชร์", "Podeli", "Podijeli", "Udostępnij", "共有", "分享",
     "공유"},
    // CopyText
    {"Copy text", "Copier le texte", "Copiar texto", "Копировать текст", "Copiar texto", "Text kopieren",
     "نسخ النص", "Tekst kopiëren", "Metni kopyala", "Kopiér tekst", "Copia testo", "Sao chép chữ", "Salin teks",
     "Salin teks", "คัดลอกข้อความ", "Kopiraj tekst", "Kopiraj tekst", "Kopiuj tekst", "テキストをコピー",
     "复制文字", "텍스트 복사"},
    // SavePicture
    {"Save picture", "Enregistrer l'image", "Guardar imagen", "Сохранить картинку", "Guardar imagem",
     "Bild speichern", "حفظ الصورة", "Afbeelding opslaan", "Resmi kaydet", "Gem billede", "Salva immagine",
     "Lưu ảnh", "Simpan gambar", "Simpan gambar", "บันทึกรูปภาพ", "Sačuvaj sliku", "Spremi sliku",
     "Zapisz obraz", "画像を保存", "保存图片", "사진 저장"},
    // TextCopied
    {"Text copied", "Texte copié", "Texto copiado", "Текст скопирован", "Texto copiado", "Text kopiert",
     "تم نسخ النص", "Tekst gekopieerd", "Metin kopyalandı", "Tekst kopieret", "Testo copiato",
     "Đã sao chép chữ", "Teks disalin", "Teks disalin", "คัดลอกข้อความแล้ว", "Tekst je kopiran",
     "Tekst je kopiran", "Skopiowano tekst", "テキストをコピーしました", "文字已复制", "텍스트를 복사했습니다"},
    // PictureSaved
    {"Picture saved", "Image enregistrée", "Imagen guardada", "Картинка сохранена", "Imagem guardada",
     "Bild gespeichert", "تم حفظ الصورة", "Afbeelding opgeslagen", "Resim kaydedildi", "Billede gemt",
     "Immagine salvata", "Đã lưu ảnh", "Gambar disimpan", "Gambar disimpan", "บันทึกรูปภาพแล้ว",
     "Slika je sačuvana", "Slika je spremljena", "Zapisano obraz", "画像を保存しました", "图片已保存",
     "사진을 저장했습니다"},
    // CopyFailed
    {"Could not copy the text", "Impossible de copier le texte", "No se pudo copiar el texto",
     "Не удалось скопировать текст", "Não foi possível copiar o texto", "Text konnte nicht kopiert werden",
     "تعذّر نسخ النص", "Kopiëren is mislukt", "Metin kopyalanamadı", "Teksten kunne ikke kopieres",
     "Impossibile copiare il testo", "Không sao chép được chữ", "Teks tidak dapat disalin",
     "Teks tidak dapat disalin", "คัดลอกข้อความไม่ได้", "Tekst nije kopiran", "Tekst nije kopiran",
     "Nie udało się skopiować tekstu", "テキストをコピーできませんでした", "无法复制文字",
     "텍스트를 복사하지 못했습니다"},
    // SaveFailed
    {"Could not save the picture", "Impossible d'enregistrer l'image", "No se pudo guardar la imagen",
     "Не удалось сохранить картинку", "Não foi possível guardar a imagem", "Bild konnte nicht gespeichert werden",
     "تعذّر حفظ الصورة", "Opslaan is mislukt", "Resim kaydedilemedi", "Billedet kunne ikke gemmes",
     "Impossibile salvare l'immagine", "Không lưu được ảnh", "Gambar tidak dapat disimpan",
     "Gambar tidak dapat disimpan", "บันทึกรูปภาพไม่ได้", "Slika nije sačuvana", "Slika nije spremljena",
     "Nie udało się zapisać obrazu", "画像を保存できませんでした", "无法保存图片", "사진을 저장하지 못했습니다"},
}};

// Holds the function that names the current language. It starts out empty, and Language tests for
// that before calling, since calling an empty std::function throws.
std::function<std::string()>& Source() {
  static std::function<std::string()> source;
  return source;
}

// The comparison is exact, including case. A language that is not in kKeys gets column 0 instead
// of an error, so a caller always has an index inside the row.
std::size_t Column(std::string_view language) {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (kKeys[i] == language) return i;
  }
  return 0;
}

}  // namespace

// The array is a constant with static lifetime, so the reference stays valid for the whole run.
// Its order is that of the table's columns.
const std::array<std::string_view, 21>& StandInTexts::Languages() { return kKeys; }

// Replaces the earlier source. Passing an empty function brings back the default language.
void StandInTexts::SetLanguageSource(std::function<std::string()> source) { Source() = std::move(source); }

// The source is asked on every call and nothing is remembered, so a change of language shows in
// the next text fetched. A caller that needs one language for several texts should keep the
// result, as the share sheet does in its State. The name is not checked here: an unknown one is
// returned as it is, and Get, Font and RightToLeft each fall back on their own.
std::string StandInTexts::Language() {
  std::string language = Source() ? Source()() : std::string();
  return language.empty() ? std::string(kDefaultLanguage) : language;
}

// An id outside the table, kCount included, gives an empty string instead of reading past the last
// row. The result is a copy in logical order, line breaks included; right-to-left text still has
// to go through ForDisplay.
std::string StandInTexts::Get(StandInText id, std::string_view language) {
  const auto row = static_cast<std::size_t>(id);
  if (row >= kTexts) return {};
  return std::string(kTable[row][Column(language)]);
}

// Puts the number where the language wants it: with 3, "Close in {n}" becomes "Close in 3", and
// the Japanese text gets it in the middle of the sentence. The marker is three bytes long and its
// first occurrence is replaced; a text without it comes back unchanged. The number has to go in
// before ForDisplay, because reordering could break the marker up.
std::string StandInTexts::Get(StandInText id, std::string_view language, int number) {
  std::string text = Get(id, language);
  if (const std::size_t at = text.find("{n}"); at != std::string::npos) {
    text.replace(at, 3, std::to_string(number));
  }
  return text;
}

// Decides by the language, not by the letters in the text. For text of unknown language the share
// sheet looks at the characters with IsUnshapedArabic instead.
bool StandInTexts::RightToLeft(std::string_view language) { return language == "Arapski"; }

// Names a font for the languages whose script needs one of its own; the others, unknown ones
// included, get no name. It takes a key, not a text, so the share sheet asks for "Arapski"
// directly when the game's text turns out to be Arabic.
std::string StandInTexts::Font(std::string_view language) {
  if (language == "Arapski") return "Noto Sans Arabic";
  if (language == "Tajlandski") return "Noto Sans Thai";
  if (language == "Japanski" || language == "Kineski") return "Droid Sans Fallback";
  // The CJK fallback font has no Hangul.
  if (language == "Korejski") return "NanumGothic";
  return {};
}

// Expects logical order and must be applied once: its result is already in display order, and a
// second pass would reorder it again. Other languages pass through unchanged.
std::string StandInTexts::ForDisplay(const std::string& text, std::string_view language) {
  return RightToLeft(language) ? RightToLeftForDisplay(text) : text;
}

// Works in three steps: add marks that steer the bidirectional order, let the shaper reorder the
// text, then take the marks out. With no shaper set, the text comes back as it was, in logical
// order and without marks.
std::string StandInTexts::RightToLeftForDisplay(const std::string& logical) {
  if (!Shaper()) return logical;
  // A '#' or '@' before a Latin word is a neutral character, which the bidirectional order puts
  // on the Arabic side ("Bananorbit#"). A left-to-right mark before it makes it the word's.
  constexpr std::string_view kLeftToRightMark = "\u200E";
  // Plain ASCII ranges, independent of the locale. The bytes of Arabic letters in UTF-8 lie
  // outside ASCII, so a byte from the middle of such a letter cannot be taken for a Latin one.
  const auto latin = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  std::string marked;
  // The mark takes three bytes in UTF-8, so the 16 spare bytes hold five of them; with more, the
  // string simply grows.
  marked.reserve(logical.size() + 16);
  for (std::size_t i = 0; i < logical.size(); ++i) {
    const char c = logical[i];
    // For "#Bananorbit" the mark goes in front of '#', which then stands between two left-to-right
    // characters and stays with the word. The length test comes first so that a '#' at the very
    // end does not read past the text. In "@#abc" just the '#' is marked, because the character
    // after '@' is not a letter or digit.
    if ((c == '#' || c == '@') && i + 1 < logical.size() && latin(logical[i + 1])) marked += kLeftToRightMark;
    marked += c;
  }
  // The marks must still be in the text here, since they work only while the order is being
  // decided.
  std::string shaped = Shaper()(marked);
  // The marks have done their work; they are not drawn.
  for (const std::string_view mark : {std::string_view("\u200E"), std::string_view("\u200F")}) {
    // The search resumes at the place of the erased mark, not after it, because the following
    // bytes have moved there; two marks in a row are both found this way. Marks that were already
    // in the caller's text are removed as well.
    for (std::size_t at = shaped.find(mark); at != std::string::npos; at = shaped.find(mark, at)) {
      shaped.erase(at, mark.size());
    }
  }
  return shaped;
}

}  // namespace platform::sdk
