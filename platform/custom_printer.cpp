/*
 * Gives CustomPrinter one object that serves as both its print engine and its paint engine.
 * QPrinter asks the engine for properties and metrics, which come from the page layout and
 * resolution it holds. The painting life cycle maps onto the subclass's hooks: begin calls
 * BeginJob, newPage calls NextPage, and end calls EndJob. Only images and pixmaps are forwarded,
 * to the painter the subclass opened, each drawn with the transformation most recently reported by
 * updateState.
 */
#include "platform/custom_printer.h"

#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintEngine>

#include <climits>

namespace platform {

// The printer's print engine and paint engine in one, as Qt's own engines are. Of what is
// painted it passes on pictures, the only thing a printed web page is made of, with their
// transformation.
class CustomPrinter::Engine : public QPaintEngine, public QPrintEngine {
public:
  // The only feature declared to QPainter is pixmap transformation.
  Engine(CustomPrinter &printer, const QPageLayout &layout, int resolution)
      : QPaintEngine(QPaintEngine::PixmapTransform), printer_(printer), layout_(layout),
        resolution_(resolution) {}

  // QPrintEngine: the layout as the printer's page, one copy, first page first.
  void setProperty(PrintEnginePropertyKey key, const QVariant &value) override {
    // Only layout, page size, margins, orientation and colour mode are stored. Every other key is
    // ignored, and property answers those with fixed values.
    switch (key) {
    case PPK_QPageLayout:
      layout_ = value.value<QPageLayout>();
      break;
    case PPK_QPageSize:
      layout_.setPageSize(value.value<QPageSize>());
      break;
    case PPK_QPageMargins: {
      // The margins arrive together with their unit. The unit is set first, so the numbers are
      // read in that unit.
      const auto margins = value.value<QPair<QMarginsF, QPageLayout::Unit>>();
      layout_.setUnits(margins.second);
      layout_.setMargins(margins.first);
      break;
    }
    case PPK_Orientation:
      layout_.setOrientation(QPageLayout::Orientation(value.toInt()));
      break;
    case PPK_ColorMode:
      colorMode_ = QPrinter::ColorMode(value.toInt());
      break;
    default:
      break;
    }
  }

  QVariant property(PrintEnginePropertyKey key) const override {
    switch (key) {
    case PPK_QPageLayout:
      return QVariant::fromValue(layout_);
    case PPK_QPageSize:
      return QVariant::fromValue(layout_.pageSize());
    case PPK_QPageMargins:
      // Gives the margins back in the same margins-and-unit pair form that setProperty accepts.
      return QVariant::fromValue(qMakePair(layout_.margins(), layout_.units()));
    case PPK_Orientation:
      return layout_.orientation();
    case PPK_Resolution:
      return resolution_;
    case PPK_ColorMode:
      return colorMode_;
    case PPK_PageOrder:
      return QPrinter::FirstPageFirst;
    case PPK_CopyCount:
    case PPK_NumberOfCopies:
      // Copy count and number of copies both always report one copy.
      return 1;
    default:
      return {};
    }
  }

  // The subclass's answer tells QPrinter whether the new page began.
  bool newPage() override { return printer_.NextPage(painter_); }
  // An abort request is always answered with false.
  bool abort() override { return false; }
  QPrinter::PrinterState printerState() const override {
    return isActive() ? QPrinter::Active : QPrinter::Idle;
  }

  // The page's printable area, as a printer measures itself.
  int metric(QPaintDevice::PaintDeviceMetric metric) const override {
    switch (metric) {
    case QPaintDevice::PdmWidth:
      // Sizes are those of the paint rectangle inside the margins. For example, A4 portrait with
      // no margins at 300 dpi is 210 mm / 25.4 × 300 ≈ 2480 pixels wide.
      return layout_.paintRectPixels(resolution_).width();
    case QPaintDevice::PdmHeight:
      return layout_.paintRectPixels(resolution_).height();
    case QPaintDevice::PdmWidthMM:
      return qRound(layout_.paintRect(QPageLayout::Millimeter).width());
    case QPaintDevice::PdmHeightMM:
      return qRound(layout_.paintRect(QPageLayout::Millimeter).height());
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiX:
    case QPaintDevice::PdmPhysicalDpiY:
      return resolution_;
    case QPaintDevice::PdmNumColors:
      // Reports a full-colour 32-bit device.
      return INT_MAX;
    case QPaintDevice::PdmDepth:
      return 32;
    case QPaintDevice::PdmDevicePixelRatio:
      return 1;
    case QPaintDevice::PdmDevicePixelRatioScaled:
      // A device pixel ratio of 1, multiplied by Qt's scale factor.
      return int(QPaintDevice::devicePixelRatioFScale());
    default:
      return 0;
    }
  }

  // QPaintEngine
  bool begin(QPaintDevice *) override { return printer_.BeginJob(painter_); }
  bool end() override { return printer_.EndJob(painter_); }
  // All state changes except the transformation are ignored, since only images and pixmaps are
  // drawn.
  void updateState(const QPaintEngineState &state) override {
    if (state.state() & QPaintEngine::DirtyTransform)
      transform_ = state.transform();
  }
  void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                 Qt::ImageConversionFlags flags) override {
    // The world transform is set before each draw, because painter_ is separate from the painter
    // whose state updateState received.
    painter_.setWorldTransform(transform_);
    painter_.drawImage(rect, image, source, flags);
  }
  void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override {
    painter_.setWorldTransform(transform_);
    painter_.drawPixmap(rect, pixmap, source);
  }
  // The engine is reported as a user-defined engine type.
  Type type() const override { return QPaintEngine::User; }

private:
  CustomPrinter &printer_;
  QPageLayout layout_;
  int resolution_;
  QPrinter::ColorMode colorMode_ = QPrinter::Color;
  // The engine owns this painter, and the subclass begins it on its own device in BeginJob.
  QPainter painter_;
  QTransform transform_;
};

// The engine is built first and then installed in both roles. QPrinter receives raw pointers,
// while engine_ keeps ownership.
CustomPrinter::CustomPrinter(const QPageLayout &layout, int resolution)
    : engine_(std::make_unique<Engine>(*this, layout, resolution)) {
  setEngines(engine_.get(), engine_.get());
}

// Defined here, where Engine is a complete type, so that unique_ptr can destroy it.
CustomPrinter::~CustomPrinter() = default;

} // namespace platform
