// The interfaces a component implements (alongside Component) to hear of the pointer:
//   class Piece : public qe::Component, public qe::IPointerDownHandler, public qe::IDragHandler {...};
#pragma once

#include "engine/input/PointerEventData.h"

namespace qe {

// Declares one abstract class per pointer event, each with a single pure virtual callback, so a
// component takes on just the events whose classes it inherits. The classes share no base and hold
// no state; what a handler learns arrives in the PointerEventData, passed by non-const reference
// so that changes reach the caller's object.
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

// Independent of the begin and end interfaces: a component that needs the whole drag inherits all
// three.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace qe
